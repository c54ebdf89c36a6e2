// Events: kernel objects that WaitForSingleObject and WaitForMultipleObjects wait for. A
// manual-reset event stays signalled until it is reset and releases every waiter; an auto-reset
// event releases one waiter and is reset by that wait.
#pragma once

#include "ce/kernel/win_types.h"

// The operations of EventModify.
inline constexpr DWORD EVENT_PULSE = 1;
inline constexpr DWORD EVENT_RESET = 2;
inline constexpr DWORD EVENT_SET = 3;

// Only unnamed events exist in this process; a name gives null and ERROR_NOT_SUPPORTED.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name);
// EVENT_SET or EVENT_RESET. A pulse needs to know which threads wait at that moment, which
// waits over descriptors cannot tell: it is refused with ERROR_NOT_SUPPORTED.
BOOL EventModify(HANDLE event, DWORD operation);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
