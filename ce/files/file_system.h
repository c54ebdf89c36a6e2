// Names in the file system: making and removing folders, deleting and moving files, and the size
// of the volume. Paths map through the device root and never reach above it.
#pragma once

#include "ce/kernel/win_types.h"

// FALSE with ERROR_ALREADY_EXISTS for an existing entry, ERROR_PATH_NOT_FOUND when the folder
// above is missing or the path is empty. New folders are private to the user (mode 0700).
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// Only an empty folder (ERROR_DIR_NOT_EMPTY otherwise).
BOOL RemoveDirectoryW(LPCWSTR path);
// Files only; a folder gives ERROR_ACCESS_DENIED. A link is deleted, not its target.
BOOL DeleteFileW(LPCWSTR path);
// Renames a file or folder; fails with ERROR_ALREADY_EXISTS when the new name exists.
BOOL MoveFileW(LPCWSTR existing, LPCWSTR new_name);

namespace ce {

// Renames a file over an existing one in one step: a reader sees the old file or the new one, never
// neither. Files only (a folder on either side gives ERROR_ACCESS_DENIED).
BOOL replace_file(LPCWSTR replacement, LPCWSTR target);

} // namespace ce

// The volume that holds the path (statvfs of its host folder). Each output may be null.
BOOL GetDiskFreeSpaceExW(LPCWSTR directory, ULARGE_INTEGER* free_to_caller,
                         ULARGE_INTEGER* total_bytes, ULARGE_INTEGER* total_free);
