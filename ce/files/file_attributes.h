// File attributes and times: what the device reports about one file or folder, read from the host
// file system. Times are UTC FILETIMEs, as the device keeps them.
#pragma once

#include "ce/kernel/win_types.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include <sys/types.h>

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0, GetFileExMaxInfoLevel = 1 };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

// INVALID_FILE_ATTRIBUTES and the last error when the path does not exist.
DWORD GetFileAttributesW(LPCWSTR path);
BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);

namespace ce {

struct FileFacts {
    DWORD attributes = 0;
    FILETIME created{};
    FILETIME accessed{};
    FILETIME written{};
    ULONGLONG size = 0;
    // The device's object-store id; here the low half of the host inode number.
    DWORD object_id = 0;
};

// The facts of a host file or folder. Links are followed (a dangling link is reported as the link
// itself). A folder is FILE_ATTRIBUTE_DIRECTORY, a file FILE_ATTRIBUTE_NORMAL, either one
// FILE_ATTRIBUTE_READONLY instead when its owner may not write it; folders have size 0. The
// creation time is the host's birth time where the file system keeps one, else the write time.
// False with the last error set when the path does not exist.
bool file_facts(const std::filesystem::path& host, FileFacts& out);

// The error for a host path that does not exist: ERROR_FILE_NOT_FOUND when its folder exists,
// ERROR_PATH_NOT_FOUND when the folder is missing too.
DWORD missing_path_error(const std::filesystem::path& host);

FILETIME filetime_from_unix(long long seconds, long nanoseconds);

// What tells one host file or folder from every other, however many links lead to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of what a device path names, links followed; nothing when it does not exist.
std::optional<FileIdentity> file_identity(std::u16string_view device_path);

} // namespace ce
