#include "ce/gdi/window_dc.h"

#include "ce/display/window_frame.h"
#include "ce/kernel/last_error.h"
#include "ce/user/window_geometry.h"
#include "ce/user/window_table.h"

#include <mutex>
#include <unordered_map>

namespace ce {
namespace {

struct WindowInfo {
    int width = 0;
    int height = 0;
    bool top_level = false;
};

std::optional<WindowInfo> local_window_info(HWND window) {
    auto& table = WindowTable::get();
    std::lock_guard lock(table.mutex());
    const WindowEntry* entry = table.find_locked(window);
    if (entry == nullptr || entry->destroying) {
        return std::nullopt;
    }
    return WindowInfo{static_cast<int>(entry->rect.right - entry->rect.left),
                      static_cast<int>(entry->rect.bottom - entry->rect.top), entry->top_level()};
}

// The frames of this process's windows: each window keeps its pixels between device contexts,
// made anew when its size changes. Frames of windows that are gone are dropped on the next use.
class WindowFrames {
public:
    std::shared_ptr<Bitmap> frame(HWND window, int width, int height) {
        std::lock_guard lock(mutex_);
        std::erase_if(frames_, [](const auto& item) {
            return !is_local_window(reinterpret_cast<HWND>(item.first));
        });
        if (width <= 0 || height <= 0) {
            frames_.erase(reinterpret_cast<std::uintptr_t>(window));
            return nullptr;
        }
        auto& frame = frames_[reinterpret_cast<std::uintptr_t>(window)];
        if (!frame || frame->width() != width || frame->height() != height) {
            frame = Bitmap::create(width, height, 16, true);
        }
        return frame;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Bitmap>> frames_;
};

WindowFrames& window_frames() {
    static WindowFrames frames;
    return frames;
}

} // namespace
} // namespace ce

HDC GetDC(HWND window) {
    if (window == nullptr) {
        return static_cast<HDC>(ce::insert_gdi_object(std::make_shared<ce::DeviceContext>(
            ce::DeviceContext::Kind::screen, nullptr, nullptr)));
    }
    const auto info = ce::local_window_info(window);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto frame = ce::window_frames().frame(window, info->width, info->height);
    return static_cast<HDC>(ce::insert_gdi_object(
        std::make_shared<ce::DeviceContext>(ce::DeviceContext::Kind::window, window, frame)));
}

int ReleaseDC(HWND window, HDC dc) {
    auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
    if (!context || context->kind() == ce::DeviceContext::Kind::memory ||
        context->window() != window) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (context->kind() == ce::DeviceContext::Kind::window && context->bitmap()) {
        const auto info = ce::local_window_info(window);
        if (info && info->top_level) {
            ce::present_window_frame(window, *context->bitmap());
        }
    }
    context.reset();
    return ce::remove_gdi_object(dc) ? 1 : 0;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    const auto info = ce::local_window_info(window);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT update{};
    if (!ce::take_update_rect(window, &update)) {
        update = {0, 0, info->width, info->height};
    }
    HDC dc = GetDC(window);
    if (dc == nullptr) {
        return nullptr;
    }
    paint->hdc = dc;
    paint->rcPaint = update;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ReleaseDC(window, paint->hdc) == 1 ? TRUE : FALSE;
}
