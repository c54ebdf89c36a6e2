#include "ce/display/window_frame.h"

#include "ce/device/device_root.h"
#include "ce/display/display_backend.h"
#include "ce/display/frame_file.h"
#include "ce/display/screenshot.h"
#include "ce/user/window_table.h"

#include <mutex>
#include <unordered_map>

namespace ce {
namespace {

// A window frame's pixels seen as a kit surface (the rows of a top-down 16-bit bitmap have the
// surfaces' pitch).
class FrameView final : public Surface {
public:
    explicit FrameView(const Bitmap& frame)
        : Surface(frame.width(), frame.height(), reinterpret_cast<std::uint16_t*>(frame.bits()),
                  false) {}
};

struct Presenter {
    int width = 0;
    int height = 0;
    std::unique_ptr<DisplayBackend> backend;
};

class WindowPresenters {
public:
    bool present(HWND window, const Bitmap& frame) {
        if (frame.bits_per_pixel() != 16 || !frame.top_down() || frame.width() <= 0 ||
            frame.height() <= 0) {
            return false;
        }
        std::lock_guard lock(mutex_);
        std::erase_if(presenters_, [](const auto& item) {
            return !is_local_window(reinterpret_cast<HWND>(item.first));
        });
        auto& presenter = presenters_[reinterpret_cast<std::uintptr_t>(window)];
        if (!presenter.backend || presenter.width != frame.width() ||
            presenter.height != frame.height()) {
            presenter.backend.reset();
            presenter.backend = open_display_backend(frame.width(), frame.height(), window);
            presenter.width = frame.width();
            presenter.height = frame.height();
        }
        // The file lives in the device's runtime folder, which a change of device root moves.
        const auto folder = runtime_dir();
        if (!frame_file_ || (folder && frame_file_->path().parent_path() != *folder)) {
            frame_file_.reset();
            frame_file_ = FrameFile::create();
        }
        const FrameView view(frame);
        const bool shown = presenter.backend && presenter.backend->present(view);
        if (frame_file_) {
            frame_file_->publish(view);
        }
        save_screenshot(view);
        return shown;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, Presenter> presenters_;
    std::unique_ptr<FrameFile> frame_file_;
};

WindowPresenters& window_presenters() {
    static WindowPresenters presenters;
    return presenters;
}

} // namespace

bool present_window_frame(HWND window, const Bitmap& frame) {
    return window_presenters().present(window, frame);
}

} // namespace ce
