// The shell's special folders: the fixed folders of the device, found by their CSIDL number and
// handed out as item lists that the caller frees with CoTaskMemFree.
#pragma once

#include "ce/kernel/win_types.h"

// The same declaration as the window calls make.
struct HWND__;
using HWND = HWND__*;

inline constexpr int CSIDL_PROGRAMS = 2;       // "\Windows\Start Menu\Programs"
inline constexpr int CSIDL_PERSONAL = 5;       // "\My Documents"
inline constexpr int CSIDL_STARTUP = 7;        // "\Windows\StartUp"
inline constexpr int CSIDL_STARTMENU = 11;     // "\Windows\Start Menu"
inline constexpr int CSIDL_WINDOWS = 36;       // "\Windows"
inline constexpr int CSIDL_PROGRAM_FILES = 38; // "\Program Files"

struct SHITEMID {
    WORD cb; // size of the item including this count
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// S_OK and a new item list in *list; E_INVALIDARG (and a null list) for an unknown folder.
// The folder need not exist.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);

// Writes the folder path of an item list into `path`, which holds MAX_PATH units. FALSE for an
// item list that names no folder.
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPWSTR path);
