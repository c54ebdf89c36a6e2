// Starting programs of the device. A program is a device path to an executable file; it is
// started with posix_spawn (never through a shell) with two words: its host path and, unless it is
// empty, the whole command line as one word, which the program entry hands to WinMain unchanged
// (program_entry.h). The child inherits the environment (and so the device root) and the standard
// descriptors, nothing else.
//
// The process and thread handles are waitable and signalled once the program has ended; the first
// wait that sees the end reaps the child, and a child whose handles are all closed while it runs
// is reaped when it ends, so no started program is ever left as a zombie.
#pragma once

#include "ce/kernel/process.h"
#include "ce/kernel/win_types.h"

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Accepted for the platform's signature; the device uses none of its fields.
struct STARTUPINFOW {
    DWORD cb;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

// Starts `application_name` (a device path; required) with `command_line` (null: empty).
// Security attributes, inheritance, creation flags, environment, folder and startup information
// are accepted and ignored: handles are never inherited. On success fills `information` with a
// process handle and a thread handle (both to be closed) and the ids (the thread id is the process
// id). FALSE with ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED or ERROR_INVALID_PARAMETER; the
// information is then left as it was.
BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                    LPSECURITY_ATTRIBUTES process_attributes,
                    LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                    DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                    LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION information);
