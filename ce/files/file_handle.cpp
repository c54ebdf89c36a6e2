#include "ce/files/file_handle.h"

#include "ce/device/device_root.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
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

int open_host(const std::filesystem::path& host, int flags) {
    int fd;
    do {
        fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

DWORD open_error(const std::filesystem::path& host, int error) {
    switch (error) {
    case ENOENT:
        return ce::missing_path_error(host);
    case EISDIR:
    case ELOOP:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    default:
        return ce::error_from_errno(error);
    }
}

} // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD /*share_mode*/,
                   LPSECURITY_ATTRIBUTES /*security*/, DWORD creation,
                   DWORD /*flags_and_attributes*/, HANDLE /*template_file*/) {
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
    int flags = writable ? (readable ? O_RDWR : O_WRONLY) | O_NOFOLLOW : O_RDONLY;
    const std::filesystem::path host = ce::host_path(path);

    // Whether the file existed decides the last error of the two "always" dispositions, so the
    // exclusive create is tried first and the plain open second. An exclusive create never
    // follows a link.
    bool existed = false;
    int fd = -1;
    switch (creation) {
    case CREATE_NEW:
        fd = open_host(host, flags | O_CREAT | O_EXCL);
        break;
    case OPEN_EXISTING:
        fd = open_host(host, flags);
        break;
    case TRUNCATE_EXISTING:
        fd = open_host(host, flags | O_TRUNC);
        break;
    default: // CREATE_ALWAYS, OPEN_ALWAYS
        for (int attempt = 0; attempt < 8; ++attempt) {
            fd = open_host(host, flags | O_CREAT | O_EXCL);
            existed = fd < 0 && errno == EEXIST;
            if (!existed) {
                break;
            }
            fd = open_host(host, flags | (creation == CREATE_ALWAYS ? O_TRUNC : 0));
            if (fd >= 0 || errno != ENOENT) {
                break; // else removed between the two opens: try again
            }
        }
        break;
    }
    if (fd < 0) {
        SetLastError(open_error(host, errno));
        return INVALID_HANDLE_VALUE;
    }
    ce::OwnedFd descriptor(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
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
