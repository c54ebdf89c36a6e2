#include "ce/kernel/process.h"

#include "ce/kernel/last_error.h"

#include <unistd.h>

#include <cstdio>

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

BOOL TerminateProcess(HANDLE process, UINT exit_code) {
    if (process == GetCurrentProcess()) {
        ::_exit(static_cast<int>(exit_code));
    }
    auto object = ce::lookup_handle_as<ce::ProcessObject>(process);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return object->terminate(exit_code) ? TRUE : FALSE;
}

void ExitProcess(UINT exit_code) {
    std::fflush(nullptr);
    ::_exit(static_cast<int>(exit_code));
}
