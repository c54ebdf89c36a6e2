#include "ce/files/file_system.h"

#include "ce/device/device_root.h"
#include "ce/device/root_folder.h"
#include "ce/files/file_attributes.h"
#include "ce/kernel/last_error.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

bool is_empty_path(LPCWSTR path) {
    return std::u16string_view(path).find_first_not_of(u"\\/") == std::u16string_view::npos;
}

BOOL fail_with(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The folder that holds a path's last component, opened beneath the device root, for the calls
// that add, remove or rename names: none of them reaches out of the root through a link.
class ParentFolder {
public:
    explicit ParentFolder(LPCWSTR path)
        : relative_(ce::relative_host_path(path))
        , name_(relative_.filename())
        , folder_(root_.open_parent(relative_))
        , error_(folder_ ? 0 : errno) {}

    explicit operator bool() const { return static_cast<bool>(folder_); }
    int fd() const { return folder_.get(); }
    const char* name() const { return name_.c_str(); }
    std::filesystem::path host() const { return root_.host(relative_); }

    // The device's error for a failed call on this entry: `error` is its errno, or the open
    // of the folder's own when that failed.
    DWORD error(int error) const {
        if (!folder_) {
            error = error_;
        }
        switch (error) {
        case ENOENT:
            return ce::missing_path_error(host());
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EXDEV: // a link out of the device root
            return ERROR_ACCESS_DENIED;
        default:
            return ce::error_from_errno(error);
        }
    }

private:
    ce::RootFolder root_;
    std::filesystem::path relative_;
    std::filesystem::path name_;
    ce::OwnedFd folder_;
    int error_;
};

} // namespace

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES /*security*/) {
    if (path == nullptr) {
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    if (is_empty_path(path)) {
        // The root itself, or nothing: there is no folder to make.
        return fail_with(*path ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
    }
    const ParentFolder entry(path);
    if (!entry || ::mkdirat(entry.fd(), entry.name(), 0700) != 0) {
        const DWORD error = entry.error(errno);
        return fail_with(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    if (path == nullptr) {
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    if (is_empty_path(path)) {
        return fail_with(ERROR_ACCESS_DENIED); // never the root
    }
    const ParentFolder entry(path);
    if (!entry || ::unlinkat(entry.fd(), entry.name(), AT_REMOVEDIR) != 0) {
        return fail_with(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : entry.error(errno));
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
    if (path == nullptr) {
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    if (is_empty_path(path)) {
        return fail_with(ERROR_ACCESS_DENIED);
    }
    const ParentFolder entry(path);
    struct stat info {};
    if (!entry || ::fstatat(entry.fd(), entry.name(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail_with(entry.error(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return fail_with(ERROR_ACCESS_DENIED);
    }
    if (::unlinkat(entry.fd(), entry.name(), 0) != 0) {
        return fail_with(entry.error(errno));
    }
    return TRUE;
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR new_name) {
    if (existing == nullptr || new_name == nullptr) {
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    if (is_empty_path(existing) || is_empty_path(new_name)) {
        return fail_with(ERROR_ACCESS_DENIED);
    }
    const ParentFolder from(existing);
    if (!from) {
        return fail_with(from.error(errno));
    }
    const ParentFolder to(new_name);
    if (!to) {
        return fail_with(to.error(errno));
    }
    int result = ::renameat2(from.fd(), from.name(), to.fd(), to.name(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
        // A file system without the no-replace rename: test first, then rename.
        struct stat info {};
        if (::fstatat(to.fd(), to.name(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            return fail_with(ERROR_ALREADY_EXISTS);
        }
        result = ::renameat(from.fd(), from.name(), to.fd(), to.name());
    }
    if (result != 0) {
        return fail_with(from.error(errno));
    }
    return TRUE;
}

BOOL ce::replace_file(LPCWSTR replacement, LPCWSTR target) {
    if (replacement == nullptr || target == nullptr) {
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    if (is_empty_path(replacement) || is_empty_path(target)) {
        return fail_with(ERROR_ACCESS_DENIED);
    }
    const ParentFolder from(replacement);
    if (!from) {
        return fail_with(from.error(errno));
    }
    const ParentFolder to(target);
    if (!to) {
        return fail_with(to.error(errno));
    }
    for (const ParentFolder* side : {&from, &to}) {
        struct stat info {};
        if (::fstatat(side->fd(), side->name(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(info.st_mode)) {
            return fail_with(ERROR_ACCESS_DENIED);
        }
    }
    if (::renameat(from.fd(), from.name(), to.fd(), to.name()) != 0) {
        return fail_with(from.error(errno));
    }
    return TRUE;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directory, ULARGE_INTEGER* free_to_caller,
                         ULARGE_INTEGER* total_bytes, ULARGE_INTEGER* total_free) {
    const auto host = ce::host_path(directory ? directory : u"\\");
    struct statvfs volume {};
    if (::statvfs(host.c_str(), &volume) != 0) {
        return fail_with(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ce::error_from_errno(errno));
    }
    const ULONGLONG unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    if (free_to_caller) {
        free_to_caller->QuadPart = static_cast<ULONGLONG>(volume.f_bavail) * unit;
    }
    if (total_bytes) {
        total_bytes->QuadPart = static_cast<ULONGLONG>(volume.f_blocks) * unit;
    }
    if (total_free) {
        total_free->QuadPart = static_cast<ULONGLONG>(volume.f_bfree) * unit;
    }
    return TRUE;
}
