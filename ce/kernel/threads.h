// Threads. A thread is a kernel object: its handle waits (WaitForSingleObject and
// WaitForMultipleObjects) until the thread has ended and stays signalled from then on. Closing the
// handle does not end the thread; the thread keeps its object alive until it returns.
#pragma once

#include "ce/kernel/win_types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD STACK_SIZE_PARAM_IS_A_RESERVATION = 0x00010000;
// The exit code of a thread that still runs.
inline constexpr DWORD STILL_ACTIVE = 0x00000103;

// Starts `start` (parameter) on a new thread at once, with the host's default stack (the size is
// a hint the host does not need). Suspended creation is not supported: null and
// ERROR_NOT_SUPPORTED. `thread_id`, when given, receives the new thread's id.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, DWORD stack_size,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creation_flags,
                    LPDWORD thread_id);

// The value the thread's routine returned, or STILL_ACTIVE while it runs.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);

// The host's id of the calling thread (the process id for the main thread); unique among the
// threads of the system while the thread lives.
DWORD GetCurrentThreadId();

// Suspends the calling thread for at least `milliseconds`; 0 gives up the rest of its time
// slice, INFINITE never returns.
void Sleep(DWORD milliseconds);
