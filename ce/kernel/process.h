// The running process and the ending of processes.
#pragma once

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/win_types.h"

// The pseudo handle that stands for the calling process in every process call. It is not in the
// handle table and needs no closing.
inline HANDLE GetCurrentProcess() {
    return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x42));
}

// The host's process id.
DWORD GetCurrentProcessId();

// Ends the process at once with `exit_code` (the host keeps its low 8 bits): no destructors, no
// exit handlers, no flushing of buffered streams. For the calling process (its pseudo handle) it
// does not return. Any other process is ended through its process object; a handle that is none
// gives FALSE and ERROR_INVALID_HANDLE.
BOOL TerminateProcess(HANDLE process, UINT exit_code);

// Ends the calling process with `exit_code`. Buffered C streams are written out first; no
// destructors or exit handlers run, since other threads may still be using what they would tear
// down.
[[noreturn]] void ExitProcess(UINT exit_code);

namespace ce {

// The object behind a handle of another process (opened or started); the kinds that exist derive
// from it.
class ProcessObject : public KernelObject {
public:
    // Ends the process; false with the last error set when that fails.
    virtual bool terminate(UINT exit_code) = 0;
};

} // namespace ce
