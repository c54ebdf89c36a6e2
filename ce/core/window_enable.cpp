/*
 * Reads and changes the WS_DISABLED bit of a window's style under the window table's mutex, and
 * tells the window of a change with WM_ENABLE.
 */
#include "ce/core/window_enable.h"

#include "ce/core/last_error.h"
#include "ce/core/messages.h"
#include "ce/core/window_table.h"

BOOL EnableWindow(HWND window, BOOL enable) {
    bool was_disabled = false;
    {
        auto& table = ce::WindowTable::get();
        std::lock_guard lock(table.mutex());
        ce::WindowEntry* entry = table.find_locked(window);
        if (!entry) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        was_disabled = (entry->style & WS_DISABLED) != 0;
        // True only when the state changes: a disabled window being enabled, or an enabled one
        // being disabled. Otherwise no message is sent.
        if (was_disabled == (enable != FALSE)) {
            if (enable) {
                entry->style &= ~WS_DISABLED;
            } else {
                entry->style |= WS_DISABLED;
            }
            table.republish_locked(*entry);
        } else {
            return was_disabled ? TRUE : FALSE;
        }
    }
    // Sent after the block has released the mutex, so a window procedure that calls
    // IsWindowEnabled can take it.
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    auto& table = ce::WindowTable::get();
    std::lock_guard lock(table.mutex());
    const ce::WindowEntry* entry = table.find_locked(window);
    if (!entry) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return (entry->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}
