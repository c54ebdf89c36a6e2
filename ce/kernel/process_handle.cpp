#include "ce/kernel/process_handle.h"

#include "ce/device/device_root.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace ce {
namespace {

int pidfd_open(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int pidfd_send_signal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

} // namespace

OpenedProcess::OpenedProcess(pid_t pid, OwnedFd pidfd)
    : pid_(pid)
    , pidfd_(std::move(pidfd)) {}

bool OpenedProcess::ended() const {
    pollfd entry{pidfd_.get(), POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP)) != 0;
}

bool OpenedProcess::terminate(UINT) {
    if (pidfd_send_signal(pidfd_.get(), SIGKILL) != 0) {
        SetLastError(errno == ESRCH ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

std::optional<std::u16string> opened_process_module_path(HANDLE process) {
    auto object = lookup_handle_as<OpenedProcess>(process);
    if (!object || object->ended()) {
        return std::nullopt;
    }
    std::error_code error;
    const auto host =
        std::filesystem::read_symlink("/proc/" + std::to_string(object->pid()) + "/exe", error);
    // Alive before and after the read: the pid still named our process while it was read.
    if (error || object->ended()) {
        return std::nullopt;
    }
    if (auto device = device_path_of(host)) {
        return *device;
    }
    return u"\\Program Files\\Hearthpane\\" + from_utf8(host.filename().string());
}

} // namespace ce

HANDLE OpenProcess(DWORD, BOOL, DWORD process_id) {
    const auto pid = static_cast<pid_t>(process_id);
    if (pid <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ce::OwnedFd pidfd(ce::pidfd_open(pid));
    if (!pidfd) {
        SetLastError(errno == ESRCH ? ERROR_INVALID_PARAMETER : ce::error_from_errno(errno));
        return nullptr;
    }
    return ce::insert_handle(std::make_shared<ce::OpenedProcess>(pid, std::move(pidfd)));
}
