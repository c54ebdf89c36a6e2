// The version of the device's operating system.
#pragma once

#include "ce/kernel/win_types.h"

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

inline constexpr DWORD VER_PLATFORM_WIN32_CE = 3;

// The device runs version 5.2 (the phone edition's kernel). FALSE with ERROR_INVALID_PARAMETER
// when the record's size field is not the record's size.
BOOL GetVersionExW(LPOSVERSIONINFOW info);
