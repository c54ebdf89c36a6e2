// The protocol of control-panel libraries (applet_library.h): the library exports
//   LONG CPlApplet(HWND window, UINT message, LPARAM parameter1, LPARAM parameter2)
// under that name, and a program asks it for its applets with the messages below.
#pragma once

#include "ce/gdi/icon.h"
#include "ce/kernel/win_types.h"
#include "ce/user/window.h"

inline constexpr UINT CPL_INIT = 1;     // result nonzero: the library is ready
inline constexpr UINT CPL_GETCOUNT = 2; // result: the number of applets
inline constexpr UINT CPL_INQUIRE = 3;
inline constexpr UINT CPL_SELECT = 4;
inline constexpr UINT CPL_DBLCLK = 5;
inline constexpr UINT CPL_STOP = 6;
inline constexpr UINT CPL_EXIT = 7;
// parameter1: the applet's index, parameter2: a NEWCPLINFOW whose dwSize the caller has set.
// Result 0 when the record was filled.
inline constexpr UINT CPL_NEWINQUIRE = 8;

// On this platform lData and hIcon are pointer-sized, so the record is 480 bytes (468 where
// pointers are 32 bits); a library fills it only when dwSize is at least its size.
struct NEWCPLINFOW {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LPARAM lData;
    HICON hIcon; // made for the caller, which owns it
    WCHAR szName[32];
    WCHAR szInfo[64];
    WCHAR szHelpFile[128];
};

using APPLET_PROC = LONG (*)(HWND window, UINT message, LPARAM parameter1, LPARAM parameter2);
