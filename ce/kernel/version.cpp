#include "ce/kernel/version.h"

#include "ce/kernel/last_error.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr DWORD major_version = 5;
constexpr DWORD minor_version = 2;
constexpr DWORD build_number = 21234;

} // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = major_version;
    info->dwMinorVersion = minor_version;
    info->dwBuildNumber = build_number;
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), u'\0');
    return TRUE;
}
