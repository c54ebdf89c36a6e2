#include "ce/kernel/process_start.h"

#include "ce/device/device_root.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"
#include "ce/locale/utf8.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ce {
namespace {

int pidfd_open(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Reaps the child behind `pidfd` if it has ended; true once it is reaped.
bool reap(int pidfd) {
    siginfo_t info{};
    int result;
    do {
        result = ::waitid(P_PIDFD, static_cast<id_t>(pidfd), &info, WEXITED | WNOHANG);
    } while (result != 0 && errno == EINTR);
    // ECHILD: reaped already (or not our child); nothing is left to wait for.
    return (result == 0 && info.si_pid != 0) || (result != 0 && errno == ECHILD);
}

// A child that this process started. Both handles of PROCESS_INFORMATION refer to it.
class StartedProcess final : public ProcessObject {
public:
    explicit StartedProcess(OwnedFd pidfd)
        : pidfd_(std::move(pidfd)) {}

    ~StartedProcess() override {
        std::lock_guard lock(mutex_);
        if (reaped_ || reap(pidfd_.get())) {
            return;
        }
        // Still running: it is reaped when it ends, by a thread that waits for nothing else.
        std::thread([pidfd = std::move(pidfd_)] {
            for (;;) {
                pollfd entry{pidfd.get(), POLLIN, 0};
                if (::poll(&entry, 1, -1) < 0 && errno != EINTR) {
                    return;
                }
                if (reap(pidfd.get())) {
                    return;
                }
            }
        }).detach();
    }

    bool is_waitable() const override { return true; }
    int signal_fd() const override { return pidfd_.get(); }
    bool try_acquire() override {
        std::lock_guard lock(mutex_);
        if (!reaped_) {
            pollfd entry{pidfd_.get(), POLLIN, 0};
            if (::poll(&entry, 1, 0) <= 0) {
                return false;
            }
            reaped_ = reap(pidfd_.get());
        }
        return reaped_;
    }

    bool terminate(UINT) override {
        std::lock_guard lock(mutex_);
        if (reaped_ || ::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGKILL, nullptr, 0) != 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        return true;
    }

private:
    std::mutex mutex_;
    OwnedFd pidfd_;
    bool reaped_ = false;
};

class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace
} // namespace ce

BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION information) {
    if (application_name == nullptr || *application_name == u'\0' || information == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string program = ce::host_path(application_name).string();
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string words =
        command_line ? ce::to_utf8(std::u16string_view(command_line)) : std::string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (!words.empty()) {
        argv.push_back(const_cast<char*>(words.c_str()));
    }
    argv.push_back(nullptr);

    // Nothing of this process but the standard descriptors reaches the program.
    ce::SpawnActions actions;
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
    pid_t pid = -1;
    const int error =
        ::posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (error != 0) {
        SetLastError(error == EACCES || error == ENOEXEC ? ERROR_ACCESS_DENIED
                                                         : ce::error_from_errno(error));
        return FALSE;
    }
    // The child is ours and not yet reaped, so its pid cannot have been reused.
    ce::OwnedFd pidfd(ce::pidfd_open(pid));
    if (!pidfd) {
        const int open_error = errno;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        SetLastError(ce::error_from_errno(open_error));
        return FALSE;
    }
    auto process = std::make_shared<ce::StartedProcess>(std::move(pidfd));
    information->hProcess = ce::insert_handle(process);
    information->hThread = ce::insert_handle(std::move(process));
    information->dwProcessId = static_cast<DWORD>(pid);
    information->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}
