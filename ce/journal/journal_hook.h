// The journal hook: one process of the device may watch the pen input of every device window.
// While its hook is set, that process serves the journal socket in the runtime folder; every
// pen message (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP) queued for a device window, injected
// ones included, is also sent there as an EVENTMSG record, and the hook's procedure runs for it on
// a thread of the hooking process. Only records from processes of the same user are taken. A
// sender waits at most a fifth of a second for room in a full journal and then drops the record,
// so a hung hook never holds a program's input up for long.
#pragma once

#include "ce/kernel/win_types.h"
#include "ce/user/window.h"

// One recorded input event. For pen messages paramL holds x in its low and y in its high 16 bits
// (screen coordinates); time is the sender's GetTickCount.
struct EVENTMSG {
    UINT message;
    UINT paramL;
    UINT paramH;
    DWORD time;
    HWND hwnd;
};
using PEVENTMSG = EVENTMSG*;

struct HHOOK__;
using HHOOK = HHOOK__*;
// Called with HC_ACTION, 0 and a pointer to the EVENTMSG.
using HOOKPROC = LRESULT (*)(int code, WPARAM wparam, LPARAM lparam);

inline constexpr int WH_JOURNALRECORD = 0;
inline constexpr int WH_JOURNALPLAYBACK = 1;
inline constexpr int HC_ACTION = 0;

// Sets the calling process's journal-record hook (only WH_JOURNALRECORD is supported; `record`
// is accepted and not used). Null with ERROR_ALREADY_EXISTS while a hook of any process of the
// device is set, ERROR_INVALID_PARAMETER for another type or no procedure.
HHOOK QASetWindowsJournalHook(int hook_type, HOOKPROC procedure, EVENTMSG* record);
// Removes the calling process's hook; waits for a procedure call under way to end, so it must not
// be called from the procedure itself. FALSE when this process has no such hook.
BOOL QAUnhookWindowsJournalHook(int hook_type);
// There is never a further hook on the device: answers 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);

namespace ce {

bool is_journal_pen_message(UINT message);

// Sends one record to the hook set on the device, if any (see above for how long it may wait).
void journal_event(const EVENTMSG& event);

} // namespace ce
