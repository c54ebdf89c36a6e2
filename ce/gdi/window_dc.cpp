#include "ce/gdi/window_dc.h"

#include "ce/display/window_frame.h"
#include "ce/kernel/last_error.h"
#include "ce/user/window_geometry.h"
#include "ce/user/window_table.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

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

    // The frame the window has, without making one.
    std::shared_ptr<Bitmap> existing(HWND window) {
        std::lock_guard lock(mutex_);
        auto found = frames_.find(reinterpret_cast<std::uintptr_t>(window));
        return found == frames_.end() ? nullptr : found->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Bitmap>> frames_;
};

WindowFrames& window_frames() {
    static WindowFrames frames;
    return frames;
}

// A visible window below a top-level one and where it stands in the top-level window.
struct ChildPlace {
    HWND window;
    POINT at;
};

// The top-level window that holds the window (itself when it is one), and its visible
// descendants in drawing order: parents before their children, earlier siblings first.
HWND collect_children(HWND window, std::vector<ChildPlace>& children) {
    auto& table = WindowTable::get();
    std::lock_guard lock(table.mutex());
    const WindowEntry* entry = table.find_locked(window);
    while (entry && !entry->top_level()) {
        entry = table.find_locked(entry->parent);
    }
    if (!entry) {
        return nullptr;
    }
    auto walk = [&](auto& self, const WindowEntry& parent, POINT origin) -> void {
        for (HWND child : parent.children) {
            const WindowEntry* found = table.find_locked(child);
            if (!found || !found->visible || found->destroying) {
                continue;
            }
            const POINT at{origin.x + found->rect.left, origin.y + found->rect.top};
            children.push_back({child, at});
            self(self, *found, at);
        }
    };
    walk(walk, *entry, POINT{0, 0});
    return entry->handle;
}

void draw_over(Bitmap& target, const Bitmap& piece, POINT at) {
    const int left = std::max<LONG>(0, at.x);
    const int right = std::min<LONG>(target.width(), at.x + piece.width());
    for (int y = std::max<LONG>(0, at.y);
         y < std::min<LONG>(target.height(), at.y + piece.height()); ++y) {
        if (left < right) {
            std::copy_n(piece.row16(y - at.y) + (left - at.x), right - left,
                        target.row16(y) + left);
        }
    }
}

// A child's pixels that land on its top-level window's frame.
struct ChildPiece {
    std::shared_ptr<Bitmap> pixels;
    POINT at;
};

bool overlaps(const Bitmap& frame, const Bitmap& piece, POINT at) {
    return at.x < frame.width() && at.y < frame.height() && at.x + piece.width() > 0 &&
           at.y + piece.height() > 0;
}

// Shows the frame of the window's top-level window with its visible child windows (controls)
// drawn over it, as the screen shows them. Children that were never drawn, or lie off the frame,
// add nothing: without others the frame is shown as it is.
void present_with_children(HWND window) {
    std::vector<ChildPlace> children;
    HWND top = collect_children(window, children);
    auto frame = top ? window_frames().existing(top) : nullptr;
    if (!frame) {
        return;
    }
    std::vector<ChildPiece> pieces;
    for (const ChildPlace& child : children) {
        auto piece = window_frames().existing(child.window);
        if (piece && overlaps(*frame, *piece, child.at)) {
            pieces.push_back({std::move(piece), child.at});
        }
    }
    if (pieces.empty()) {
        present_window_frame(top, *frame);
        return;
    }
    auto composed = Bitmap::create(frame->width(), frame->height(), 16, true);
    if (!composed) {
        return;
    }
    draw_over(*composed, *frame, POINT{0, 0});
    for (const ChildPiece& piece : pieces) {
        draw_over(*composed, *piece.pixels, piece.at);
    }
    present_window_frame(top, *composed);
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
        ce::present_with_children(window);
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
