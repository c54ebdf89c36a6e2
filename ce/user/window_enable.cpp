#include "ce/user/window_enable.h"

#include "ce/kernel/last_error.h"
#include "ce/user/messages.h"
#include "ce/user/window_table.h"

BOOL EnableWindow(HWND window, BOOL enable) {
    bool was_disabled = false;
    {
        ce::LockedWindow entry(window);
        if (!entry) {
            return FALSE;
        }
        was_disabled = (entry->style & WS_DISABLED) != 0;
        if (was_disabled == (enable != FALSE)) {
            if (enable) {
                entry->style &= ~WS_DISABLED;
            } else {
                entry->style |= WS_DISABLED;
            }
            entry.table().republish_locked(*entry);
        } else {
            return was_disabled ? TRUE : FALSE;
        }
    }
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    ce::LockedWindow entry(window);
    if (!entry) {
        return FALSE;
    }
    return (entry->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}
