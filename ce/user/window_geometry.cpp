#include "ce/user/window_geometry.h"

#include "ce/kernel/last_error.h"
#include "ce/user/message_queue.h"
#include "ce/user/messages.h"
#include "ce/user/window_table.h"

#include <algorithm>

namespace ce {
namespace {

// A window's origin in screen coordinates.
bool screen_origin(HWND window, POINT* origin) {
    auto& table = WindowTable::get();
    std::lock_guard lock(table.mutex());
    *origin = {0, 0};
    WindowEntry* entry = table.find_locked(window);
    if (!entry) {
        return false;
    }
    while (entry) {
        origin->x += entry->rect.left;
        origin->y += entry->rect.top;
        entry = entry->top_level() ? nullptr : table.find_locked(entry->parent);
    }
    return true;
}

} // namespace

bool take_update_rect(HWND window, RECT* rect) {
    auto& table = WindowTable::get();
    std::lock_guard lock(table.mutex());
    WindowEntry* entry = table.find_locked(window);
    if (rect) {
        *rect = {0, 0, 0, 0};
    }
    if (!entry || !entry->update) {
        return false;
    }
    if (rect) {
        *rect = *entry->update;
    }
    entry->update.reset();
    return true;
}

} // namespace ce

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    bool moved = false;
    bool resized = false;
    {
        ce::LockedWindow entry(window);
        if (!entry) {
            return FALSE;
        }
        const RECT old = entry->rect;
        entry->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
        moved = old.left != entry->rect.left || old.top != entry->rect.top;
        resized = old.right - old.left != entry->rect.right - entry->rect.left ||
                  old.bottom - old.top != entry->rect.bottom - entry->rect.top;
    }
    if (moved) {
        SendMessageW(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    if (resized) {
        SendMessageW(window, WM_SIZE, 0,
                     MAKELPARAM(static_cast<WORD>(std::max(width, 0)),
                                static_cast<WORD>(std::max(height, 0))));
    }
    if (repaint) {
        InvalidateRect(window, nullptr, TRUE);
    }
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    POINT origin;
    if (!rect || !ce::screen_origin(window, &origin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT client{};
    GetClientRect(window, &client);
    *rect = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    ce::LockedWindow entry(window);
    if (!entry) {
        return FALSE;
    }
    if (!rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {0, 0, entry->rect.right - entry->rect.left, entry->rect.bottom - entry->rect.top};
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    POINT origin;
    if (!point || !ce::screen_origin(window, &origin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
    POINT origin;
    if (!point || !ce::screen_origin(window, &origin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL) {
    std::shared_ptr<ce::MessageQueue> queue;
    {
        ce::LockedWindow entry(window);
        if (!entry) {
            return FALSE;
        }
        RECT area = rect ? *rect
                         : RECT{0, 0, entry->rect.right - entry->rect.left,
                                entry->rect.bottom - entry->rect.top};
        if (entry->update) {
            area = {std::min(area.left, entry->update->left),
                    std::min(area.top, entry->update->top),
                    std::max(area.right, entry->update->right),
                    std::max(area.bottom, entry->update->bottom)};
        }
        entry->update = area;
        queue = entry->queue.lock();
    }
    if (queue) {
        queue->signal();
    }
    return TRUE;
}

BOOL ValidateRect(HWND window, LPCRECT rect) {
    ce::LockedWindow entry(window);
    if (!entry) {
        return FALSE;
    }
    // The update region is one rectangle: it goes when the validated area covers it.
    if (entry->update &&
        (!rect || (rect->left <= entry->update->left && rect->top <= entry->update->top &&
                   rect->right >= entry->update->right && rect->bottom >= entry->update->bottom))) {
        entry->update.reset();
    }
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    bool dirty = false;
    {
        ce::LockedWindow entry(window);
        if (!entry) {
            return FALSE;
        }
        dirty = entry->update.has_value();
    }
    if (dirty) {
        SendMessageW(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}
