// File information from the shell: the icon that stands for a file. A program shows the first
// icon of its own resources (the lowest-numbered one in its ".res" folder); any other existing
// file shows the default application icon, icon 1 of "\Windows\ceshell.dll".
#pragma once

#include "ce/gdi/icon.h"
#include "ce/kernel/win_types.h"

struct SHFILEINFO {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};

inline constexpr UINT SHGFI_LARGEICON = 0x000000;
inline constexpr UINT SHGFI_SMALLICON = 0x000001;
inline constexpr UINT SHGFI_ICON = 0x000100;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x004000;

// With SHGFI_ICON: a new icon handle in hIcon that the caller destroys (system icon size, half of
// it with SHGFI_SMALLICON). With SHGFI_SYSICONINDEX: iIcon is the icon's index in the system's
// icon list: 0 for the default application icon, else the number of the program's icon resource.
// Other flags are not supported and leave their fields zeroed. Returns non-zero on success (there
// is no system image list to hand out); 0 for a path that names no existing file, a record
// smaller than SHFILEINFO, or when no icon can be read.
DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD file_attributes, SHFILEINFO* info, UINT info_size,
                        UINT flags);
