#include "ce/files/file_handle.h"

#include "ce/device/device_root.h"
#include "ce/device/root_folder.h"
#include "ce/files/share_mode.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

namespace {

class FileObject final : public ce::KernelObject {
public:
    FileObject(ce::OwnedFd fd, bool readable, bool writable)
        : fd_(std::move(fd))
        , readable_(readable)
        , writable_(writable) {}

    int fd() const { return fd_.get(); }
    bool readable() const { return readable_; }
    bool writable() const { return writable_; }

private:
    ce::OwnedFd fd_;
    bool readable_;
    bool writable_;
};

std::shared_ptr<FileObject> file_of(HANDLE handle) {
    auto file = ce::lookup_handle_as<FileObject>(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return file;
}

enum class Transfer { read, write };

// The file for one ReadFile or WriteFile call, once the call's arguments are checked and the
// handle was opened for that direction; null with the last error set otherwise.
std::shared_ptr<FileObject> file_for_transfer(HANDLE handle, const void* buffer, DWORD count,
                                              LPOVERLAPPED overlapped, Transfer direction) {
    auto file = file_of(handle);
    if (!file) {
        return nullptr;
    }
    if (overlapped != nullptr || (buffer == nullptr && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!(direction == Transfer::read ? file->readable() : file->writable())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

int retry_open(const auto& open) {
    int fd;
    do {
        fd = open();
    } while (fd < 0 && errno == EINTR);
    return fd;
}

DWORD open_error(const std::filesystem::path& host, int error) {
    switch (error) {
    case ENOENT:
        return ce::missing_path_error(host);
    case EISDIR:
    case ELOOP:
    case EXDEV: // a link out of the device root
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    default:
        return ce::error_from_errno(error);
    }
}

// Where an open finds its file. One that may change the files (write access, or a
// disposition that creates) resolves beneath the device root and never through a link in the
// last component; a plain read follows links as the user placed them.
class OpenTarget {
public:
    OpenTarget(LPCWSTR path, bool changes) {
        if (changes) {
            root_.emplace();
            relative_ = ce::relative_host_path(path);
            host_ = root_->host(relative_);
        } else {
            host_ = ce::host_path(path);
        }
    }

    const std::filesystem::path& host() const { return host_; }

    int open(int flags) const {
        return retry_open([&] {
            return root_ ? root_->open(relative_, flags | O_NOFOLLOW | O_NONBLOCK, 0600)
                         : ::open(host_.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
        });
    }

private:
    std::optional<ce::RootFolder> root_;
    std::filesystem::path relative_;
    std::filesystem::path host_;
};

} // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES /*security*/,
                   DWORD creation, DWORD /*flags_and_attributes*/, HANDLE /*template_file*/) {
    if (path == nullptr || creation < CREATE_NEW || creation > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const bool readable = (access & GENERIC_READ) != 0;
    const bool writable = (access & GENERIC_WRITE) != 0;
    if (creation == TRUNCATE_EXISTING && !writable) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const bool truncates = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    const OpenTarget target(path, writable || creation != OPEN_EXISTING);

    // A file that will be written or emptied is opened for reading too where the host allows
    // it: the share-mode marks need a readable descriptor (the handle still only does what its
    // access grants). Emptying waits until the share mode agreed, so that a refused open leaves
    // the file as it was.
    const bool writes_fd = writable || truncates;
    const auto open_file = [&](int extra) {
        int fd = target.open((writes_fd ? O_RDWR : O_RDONLY) | extra);
        if (fd < 0 && errno == EACCES && writes_fd && !readable) {
            fd = target.open(O_WRONLY | extra);
        }
        return fd;
    };

    // Whether the file existed decides the last error of the two "always" dispositions, so the
    // exclusive create is tried first and the plain open second. An exclusive create never
    // follows a link.
    bool existed = false;
    int fd = -1;
    switch (creation) {
    case CREATE_NEW:
        fd = open_file(O_CREAT | O_EXCL);
        break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        fd = open_file(0);
        break;
    default: // CREATE_ALWAYS, OPEN_ALWAYS
        for (int attempt = 0; attempt < 8; ++attempt) {
            fd = open_file(O_CREAT | O_EXCL);
            existed = fd < 0 && errno == EEXIST;
            if (!existed) {
                break;
            }
            fd = open_file(0);
            if (fd >= 0 || errno != ENOENT) {
                break; // else removed between the two opens: try again
            }
        }
        break;
    }
    if (fd < 0) {
        SetLastError(open_error(target.host(), errno));
        return INVALID_HANDLE_VALUE;
    }
    ce::OwnedFd descriptor(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (!ce::claim_share_mode(fd, readable, writable, share_mode)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (truncates && (existed || creation == TRUNCATE_EXISTING) && ::ftruncate(fd, 0) != 0) {
        SetLastError(ce::error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // Opened without blocking so that a pipe could not hang the open; files are used blocking.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    HANDLE handle =
        ce::insert_handle(std::make_shared<FileObject>(std::move(descriptor), readable, writable));
    const bool reports_existing = creation == CREATE_ALWAYS || creation == OPEN_ALWAYS;
    SetLastError(reports_existing && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read) {
        *read = 0;
    }
    auto file = file_for_transfer(handle, buffer, count, overlapped, Transfer::read);
    if (!file) {
        return FALSE;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        const ssize_t got = ::read(file->fd(), bytes + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            SetLastError(ce::error_from_errno(errno));
            return FALSE;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<DWORD>(got);
    }
    if (read) {
        *read = done;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD written,
               LPOVERLAPPED overlapped) {
    if (written) {
        *written = 0;
    }
    auto file = file_for_transfer(handle, buffer, count, overlapped, Transfer::write);
    if (!file) {
        return FALSE;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    DWORD done = 0;
    BOOL result = TRUE;
    while (done < count) {
        const ssize_t put = ::write(file->fd(), bytes + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            SetLastError(put < 0 ? ce::error_from_errno(errno) : ERROR_WRITE_FAULT);
            result = FALSE;
            break;
        }
        done += static_cast<DWORD>(put);
    }
    if (written) {
        *written = done;
    }
    return result;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LPLONG distance_high, DWORD method) {
    auto file = file_of(handle);
    if (!file) {
        return INVALID_SET_FILE_POINTER;
    }
    long long move = distance;
    if (distance_high) {
        move = static_cast<long long>((static_cast<unsigned long long>(*distance_high) << 32) |
                                      static_cast<DWORD>(distance));
    }
    long long base = 0;
    switch (method) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = ::lseek(file->fd(), 0, SEEK_CUR);
        break;
    case FILE_END: {
        struct stat info {};
        base = ::fstat(file->fd(), &info) == 0 ? info.st_size : -1;
        break;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        SetLastError(ce::error_from_errno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    const long long target = base + move;
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (!distance_high && target >= static_cast<long long>(INVALID_SET_FILE_POINTER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (::lseek(file->fd(), static_cast<off_t>(target), SEEK_SET) < 0) {
        SetLastError(ce::error_from_errno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high) {
        *distance_high = static_cast<LONG>(static_cast<unsigned long long>(target) >> 32);
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<unsigned long long>(target) & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE handle, LPDWORD size_high) {
    auto file = file_of(handle);
    if (!file) {
        return INVALID_FILE_SIZE;
    }
    struct stat info {};
    if (::fstat(file->fd(), &info) != 0) {
        SetLastError(ce::error_from_errno(errno));
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<unsigned long long>(info.st_size);
    if (size_high) {
        *size_high = static_cast<DWORD>(size >> 32);
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE handle) {
    auto file = file_of(handle);
    if (!file) {
        return FALSE;
    }
    if (::fsync(file->fd()) != 0) {
        SetLastError(ce::error_from_errno(errno));
        return FALSE;
    }
    return TRUE;
}
