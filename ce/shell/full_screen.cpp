/*
 * Keeps one process-wide record of which shell parts are shown and for which window, guarded by a
 * mutex. A request is accepted only for a top-level window of the calling process, and readers
 * receive a copy.
 */
#include "ce/shell/full_screen.h"

#include "ce/kernel/last_error.h"
#include "ce/kernel/process.h"

#include <mutex>

namespace {

std::mutex state_mutex;
ce::FullScreenState state;

// With neither flag given, `part` keeps its earlier value; with both, the request is refused.
bool set_part(DWORD flags, DWORD show, DWORD hide, bool& part) {
    if ((flags & show) && (flags & hide)) {
        return false;
    }
    if (flags & show) {
        part = true;
    } else if (flags & hide) {
        part = false;
    }
    return true;
}

} // namespace

BOOL SHFullScreen(HWND window, DWORD flags) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!IsWindow(window) || GetParent(window) != nullptr || process != GetCurrentProcessId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(state_mutex);
    // Changes go into a copy, so a conflict in the last pair also discards the earlier ones.
    ce::FullScreenState next = state;
    if (!set_part(flags, SHFS_SHOWTASKBAR, SHFS_HIDETASKBAR, next.taskbar) ||
        !set_part(flags, SHFS_SHOWSIPBUTTON, SHFS_HIDESIPBUTTON, next.sip_button) ||
        !set_part(flags, SHFS_SHOWSTARTICON, SHFS_HIDESTARTICON, next.start_icon)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    next.window = window;
    state = next;
    return TRUE;
}

namespace ce {

FullScreenState full_screen_state() {
    std::lock_guard lock(state_mutex);
    return state;
}

} // namespace ce
