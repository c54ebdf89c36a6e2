// Searching folders: FindFirstFileW, FindNextFileW and FindClose over a search handle.
//
// The last component of the searched path is a pattern with '*' and '?', matched against the
// entries of its folder ignoring case ("*.*" matches every name, as on the device). A search lists
// its entries in a stable name order (case-folded, then exact) as they were when it began, and
// never lists "." or "..".
#pragma once

#include "ce/kernel/win_types.h"

#include <string_view>
#include <vector>

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// INVALID_HANDLE_VALUE when nothing matches (ERROR_FILE_NOT_FOUND) or the folder is missing
// (ERROR_PATH_NOT_FOUND).
HANDLE FindFirstFileW(LPCWSTR path, LPWIN32_FIND_DATAW data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE search);

namespace ce {

// Whether a name matches a pattern of '*' (any run of units) and '?' (one unit), ignoring case.
bool matches_pattern(std::u16string_view pattern, std::u16string_view name);

// Opens a search handle over a ready list of entries and copies the first into `first`; used by
// every enumeration that hands out find records. INVALID_HANDLE_VALUE with ERROR_NO_MORE_FILES
// when the list is empty.
HANDLE open_search(std::vector<WIN32_FIND_DATAW> entries, LPWIN32_FIND_DATAW first);

} // namespace ce
