#include "ce/files/file_system.h"

#include "ce/device/device_root.h"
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

} // namespace

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES /*security*/) {
    if (path == nullptr) {
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    if (is_empty_path(path)) {
        // The root itself, or nothing: there is no folder to make.
        return fail_with(*path ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
    }
    const auto host = ce::host_path(path);
    if (::mkdir(host.c_str(), 0700) != 0) {
        return fail_with(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ce::error_from_errno(errno));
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
    const auto host = ce::host_path(path);
    if (::rmdir(host.c_str()) != 0) {
        return fail_with(errno == ENOENT   ? ce::missing_path_error(host)
                         : errno == EEXIST ? ERROR_DIR_NOT_EMPTY
                                           : ce::error_from_errno(errno));
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
    if (path == nullptr) {
        return fail_with(ERROR_INVALID_PARAMETER);
    }
    const auto host = ce::host_path(path);
    struct stat info {};
    if (::lstat(host.c_str(), &info) != 0) {
        return fail_with(errno == ENOENT ? ce::missing_path_error(host)
                                         : ce::error_from_errno(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return fail_with(ERROR_ACCESS_DENIED);
    }
    if (::unlink(host.c_str()) != 0) {
        return fail_with(errno == ENOENT ? ce::missing_path_error(host)
                                         : ce::error_from_errno(errno));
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
    const auto from = ce::host_path(existing);
    const auto to = ce::host_path(new_name);
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
        // A file system without the no-replace rename: test first, then rename.
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) {
            return fail_with(ERROR_ALREADY_EXISTS);
        }
        result = ::rename(from.c_str(), to.c_str());
    }
    if (result != 0) {
        return fail_with(errno == ENOENT ? ce::missing_path_error(from)
                                         : ce::error_from_errno(errno));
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
