// Open files: CreateFileW and the calls on a file handle. A file handle is a kernel object in the
// handle table and is closed with CloseHandle.
//
// Host rules, which keep the device's files inside the device root and private:
// - paths map through the device root (no path reaches above it);
// - a file created here gets mode 0600 whatever attributes are asked for;
// - an open that may change the files (write access, or a disposition that creates) resolves
//   beneath the device root: a link in any component that leads out of the root, or a link in the
//   last component, is refused with ERROR_ACCESS_DENIED, so a file such as a log in \Temp cannot
//   be redirected elsewhere. A plain read follows links;
// - only regular files open; folders, pipes and devices are refused with ERROR_ACCESS_DENIED;
// - share modes are enforced between all opens of a file, in any process: an open that an
//   existing open's share mode forbids, or whose share mode forbids an existing open's access,
//   fails with ERROR_SHARING_VIOLATION and leaves the file untouched (CREATE_ALWAYS empties it
//   only once the share mode agreed).
#pragma once

#include "ce/files/file_attributes.h"
#include "ce/kernel/win_types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Asynchronous file calls do not exist on the device; the parameter must be null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// INVALID_HANDLE_VALUE and the last error on failure. CREATE_ALWAYS and OPEN_ALWAYS leave
// ERROR_ALREADY_EXISTS as the last error when the file existed, ERROR_SUCCESS when it was made.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flags_and_attributes, HANDLE template_file);

// At the end of the file: TRUE with zero bytes read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);

// Moves the position; the result is its low part and, when `distance_high` is given, the high
// part goes there. Without `distance_high` the distance is a signed 32-bit value and the new
// position must fit into 32 bits. Positions past the end are allowed, negative ones fail
// (ERROR_NEGATIVE_SEEK). On success the last error is ERROR_SUCCESS, so that a low part of
// INVALID_SET_FILE_POINTER can be told from a failure.
DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distance_high, DWORD method);

// The low part of the size, the high part into `size_high` when given; INVALID_FILE_SIZE and the
// last error on failure (ERROR_SUCCESS on success).
DWORD GetFileSize(HANDLE file, LPDWORD size_high);

// Commits the written data to storage.
BOOL FlushFileBuffers(HANDLE file);
