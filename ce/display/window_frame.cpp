/*
 * Sends a window's 16-bit frame to one backend, then to the process's frame file and to
 * save_screenshot. Presenters are kept by window handle, and one mutex covers presenting,
 * attaching and detaching. An attached display takes precedence over a backend opened here. The
 * result speaks for the backend alone: file and screenshot get the frame even when nothing was
 * shown.
 */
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
    // Borrows the bitmap's bits without copying, so the view must not outlive the bitmap.
    explicit FrameView(const Bitmap& frame)
        : Surface(frame.width(), frame.height(), reinterpret_cast<std::uint16_t*>(frame.bits()),
                  false) {}
};

struct Presenter {
    int width = 0;
    int height = 0;
    std::unique_ptr<DisplayBackend> backend;
    DisplayBackend* display = nullptr; // the window's direct display, not owned
};

class WindowPresenters {
public:
    bool present(HWND window, const Bitmap& frame) {
        // Must come before FrameView, which reads the bits as top-down 16-bit rows without
        // checking.
        if (frame.bits_per_pixel() != 16 || !frame.top_down() || frame.width() <= 0 ||
            frame.height() <= 0) {
            return false;
        }
        std::lock_guard lock(mutex_);
        // Windows that ended without a detach are cleared out here, along with any backend opened
        // for them.
        std::erase_if(presenters_, [](const auto& item) {
            return !is_local_window(reinterpret_cast<HWND>(item.first));
        });
        auto& presenter = presenters_[reinterpret_cast<std::uintptr_t>(window)];
        if (presenter.display) {
            presenter.backend.reset();
        } else if (!presenter.backend || presenter.width != frame.width() ||
                   presenter.height != frame.height()) {
            // The old backend goes before the new one is opened, so the two never exist together,
            // for example when 240x320 turns into 320x240. If opening gives null, the next frame
            // tries again.
            presenter.backend.reset();
            presenter.backend = open_display_backend(frame.width(), frame.height(), window);
            presenter.width = frame.width();
            presenter.height = frame.height();
        }
        // The file lives in the device's runtime folder, which a change of device root moves.
        const auto folder = runtime_dir();
        // When no runtime folder is known, an existing frame file is kept.
        if (!frame_file_ || (folder && frame_file_->path().parent_path() != *folder)) {
            frame_file_.reset();
            frame_file_ = FrameFile::create();
        }
        const FrameView view(frame);
        DisplayBackend* backend = presenter.display ? presenter.display : presenter.backend.get();
        const bool shown = backend && backend->present(view);
        if (frame_file_) {
            frame_file_->publish(view);
        }
        save_screenshot(view);
        return shown;
    }

    // The display is held as a plain pointer that present() calls, so it must stay alive until
    // detach().
    void attach(HWND window, DisplayBackend* display) {
        std::lock_guard lock(mutex_);
        auto& presenter = presenters_[reinterpret_cast<std::uintptr_t>(window)];
        presenter.backend.reset();
        presenter.display = display;
    }

    void detach(HWND window) {
        std::lock_guard lock(mutex_);
        // Removes the whole entry: a later frame of this window starts afresh and opens its own
        // backend.
        presenters_.erase(reinterpret_cast<std::uintptr_t>(window));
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

void attach_window_display(HWND window, DisplayBackend* backend) {
    window_presenters().attach(window, backend);
}

void detach_window_display(HWND window) {
    window_presenters().detach(window);
}

} // namespace ce
