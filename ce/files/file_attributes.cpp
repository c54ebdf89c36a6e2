/*
 * Answers Win32 attribute queries from the host's statx data. Both API functions check their
 * arguments, map the device path with host_path and let file_facts collect the values; when that
 * fails the last error is already set, so they only return their failure value. file_identity
 * stands apart: it uses plain stat and reports failure as an empty optional.
 */
#include "ce/files/file_attributes.h"

#include "ce/device/device_root.h"
#include "ce/kernel/last_error.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace ce {
namespace {

// Seconds from 1601-01-01 (the FILETIME epoch) to 1970-01-01.
constexpr long long epoch_difference = 11644473600LL;

bool stat_host(const std::filesystem::path& host, struct statx& info) {
    constexpr unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (::statx(AT_FDCWD, host.c_str(), AT_STATX_SYNC_AS_STAT, mask, &info) == 0) {
        return true;
    }
    // Saved because the second statx may overwrite errno; the error reported is the one from
    // following the link.
    const int followed_error = errno;
    // A link whose target is gone is still an entry of its folder.
    if (followed_error == ENOENT &&
        ::statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, mask, &info) ==
            0) {
        return true;
    }
    SetLastError(followed_error == ENOENT ? missing_path_error(host)
                                          : error_from_errno(followed_error));
    return false;
}

FILETIME filetime_of(const struct statx_timestamp& stamp) {
    return filetime_from_unix(stamp.tv_sec, static_cast<long>(stamp.tv_nsec));
}

} // namespace

// ENOENT does not tell a missing file from a missing folder, so the parent is looked up. For
// /a/b.txt the answer is ERROR_FILE_NOT_FOUND if /a is a folder, and ERROR_PATH_NOT_FOUND if /a is
// absent or a regular file.
DWORD missing_path_error(const std::filesystem::path& host) {
    struct stat info {};
    const bool folder_exists =
        ::stat(host.parent_path().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return folder_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

FILETIME filetime_from_unix(long long seconds, long nanoseconds) {
    // Counts units of 100 ns: 0 s and 250 ns give 116444736000000000 + 2. Times before 1601 come
    // out negative and are clamped to 0.
    const long long ticks = (seconds + epoch_difference) * 10000000LL + nanoseconds / 100;
    const auto value = static_cast<ULONGLONG>(ticks < 0 ? 0 : ticks);
    return {static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

std::optional<FileIdentity> file_identity(std::u16string_view device_path) {
    struct stat info {};
    if (::stat(host_path(device_path).c_str(), &info) != 0) {
        return std::nullopt;
    }
    // Device and inode together name the file, so different paths or links to the same file give
    // equal identities.
    return FileIdentity{info.st_dev, info.st_ino};
}

bool file_facts(const std::filesystem::path& host, FileFacts& out) {
    struct statx info {};
    if (!stat_host(host, info)) {
        return false;
    }
    const bool folder = S_ISDIR(info.stx_mode);
    DWORD attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : 0;
    // Only the owner's write bit counts, not whether this process may write: mode 0444 is
    // read-only, 0644 is not.
    if ((info.stx_mode & S_IWUSR) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in when no other attribute is
    // set.
    out.attributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    out.written = filetime_of(info.stx_mtime);
    out.accessed = filetime_of(info.stx_atime);
    // Not every file system records a birth time; statx then leaves the bit out of stx_mask and
    // the write time is used.
    out.created = (info.stx_mask & STATX_BTIME) ? filetime_of(info.stx_btime) : out.written;
    out.size = folder ? 0 : info.stx_size;
    // Keeps the low 32 bits of the inode number, so unlike file_identity it can be equal for
    // different files.
    out.object_id = static_cast<DWORD>(info.stx_ino);
    return true;
}

} // namespace ce

DWORD GetFileAttributesW(LPCWSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    ce::FileFacts facts;
    if (!ce::file_facts(ce::host_path(path), facts)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return facts.attributes;
}

BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
    if (path == nullptr || info == nullptr || level != GetFileExInfoStandard) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ce::FileFacts facts;
    if (!ce::file_facts(ce::host_path(path), facts)) {
        return FALSE;
    }
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
    data->dwFileAttributes = facts.attributes;
    data->ftCreationTime = facts.created;
    data->ftLastAccessTime = facts.accessed;
    data->ftLastWriteTime = facts.written;
    // A size of 5 GiB (0x140000000) splits into high 1 and low 0x40000000.
    data->nFileSizeHigh = static_cast<DWORD>(facts.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(facts.size & 0xFFFFFFFF);
    return TRUE;
}
