// The phone shell's menu bar: a bar of the screen's width at its bottom edge, owned by a program's
// window. The device draws no soft-key labels; the bar keeps its place and height so that programs
// lay themselves out around it, and it remembers which keys its owner took over.
#pragma once

#include "ce/user/window.h"

struct SHMENUBARINFO {
    DWORD cbSize; // the device's record size: shmenubarinfo_size
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // filled in: the menu bar's window
    DWORD clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;

// The record's size as programs of the device give it.
inline constexpr DWORD shmenubarinfo_size = 36;

inline constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
inline constexpr DWORD SHCMBF_HIDDEN = 0x0002;
inline constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;

// Sent to the menu bar: wParam a virtual key, lParam MAKELPARAM(mask, value) of the flags below.
inline constexpr UINT SHCMBM_OVERRIDEKEY = 0x0593;
inline constexpr WORD SHMBOF_NODEFAULT = 0x0001;
inline constexpr WORD SHMBOF_NOTIFY = 0x0002;

// Makes the bar for hwndParent (a window of this process) and fills in hwndMB. FALSE with
// ERROR_INVALID_PARAMETER for a record of another size or a parent that is no window. The bar
// goes with its parent. It is a top-level window of class "menu_worker", owned by the parent, and
// does not take the foreground.
BOOL SHCreateMenuBar(PSHMENUBARINFO info);
// The bar of a window, or null.
HWND SHFindMenuBar(HWND parent);

namespace ce {

// The menu bar's height: 26 pixels at 96 dots per inch.
int menu_bar_height();
// The flags (SHMBOF_*) the owner set for a key through SHCMBM_OVERRIDEKEY; 0 when none.
WORD menu_bar_key_override(HWND menu_bar, UINT virtual_key);

} // namespace ce
