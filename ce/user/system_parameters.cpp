#include "ce/user/system_parameters.h"

#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"

#include <cstdlib>
#include <string>

BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID buffer, UINT) {
    if (action != SPI_GETPLATFORMTYPE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char* configured = std::getenv("CE_PLATFORM");
    const std::u16string platform =
        configured && *configured ? ce::from_utf8(configured) : std::u16string(u"PocketPC");
    const std::size_t bytes = (platform.size() + 1) * sizeof(char16_t);
    if (!buffer || param < bytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* out = static_cast<char16_t*>(buffer);
    platform.copy(out, platform.size());
    out[platform.size()] = u'\0';
    return TRUE;
}
