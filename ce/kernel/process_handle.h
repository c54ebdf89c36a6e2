// Handles to other processes of the device. A process handle holds a pidfd of the process it was
// opened for, so a pid that is reused after that process ended never reaches the new owner. The
// handle is waitable: it is signalled once the process has ended.
#pragma once

#include "ce/kernel/owned_fd.h"
#include "ce/kernel/process.h"
#include "ce/kernel/win_types.h"

#include <sys/types.h>

#include <optional>
#include <string>

inline constexpr DWORD PROCESS_TERMINATE = 0x0001;
inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD PROCESS_ALL_ACCESS = 0x001F0FFF;

// Opens a running process by id; access rights are accepted and not enforced, as on the device.
// Null with ERROR_INVALID_PARAMETER when no such process runs.
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD process_id);

namespace ce {

class OpenedProcess final : public ProcessObject {
public:
    OpenedProcess(pid_t pid, OwnedFd pidfd);

    pid_t pid() const { return pid_; }
    // Whether the process has ended (it may not yet be reaped).
    bool ended() const;
    // Ends the process at once (the exit code cannot be given to another process: it ends as
    // killed). False when it had ended already or may not be signalled.
    bool terminate(UINT exit_code) override;

    bool is_waitable() const override { return true; }
    int signal_fd() const override { return pidfd_.get(); }
    bool try_acquire() override { return ended(); }

private:
    pid_t pid_;
    OwnedFd pidfd_;
};

// The device path of the program that a process opened with OpenProcess runs: its host file as
// a device path when it lies inside the device root, else (a host program) one of the device's
// program folder named by its file, as GetModuleFileNameW answers for the running program.
// Nothing when the handle is no such handle or the process has ended.
std::optional<std::u16string> opened_process_module_path(HANDLE process);

} // namespace ce
