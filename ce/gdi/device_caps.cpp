#include "ce/gdi/device_caps.h"

#include "ce/display/display_orientation.h"
#include "ce/display/display_settings.h"
#include "ce/gdi/device_context.h"
#include "ce/kernel/last_error.h"

int GetDeviceCaps(HDC dc, int index) {
    if (!ce::lookup_gdi_object_as<ce::DeviceContext>(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const auto screen = ce::screen_size();
    switch (index) {
    case HORZRES:
    case VERTRES: {
        const bool turned = ce::get_display_orientation() % 2 == 1;
        const bool horizontal = (index == HORZRES) != turned;
        return horizontal ? screen.width : screen.height;
    }
    case LOGPIXELSX:
    case LOGPIXELSY:
        return screen.dpi;
    case BITSPIXEL:
        return 16;
    case PLANES:
        return 1;
    default:
        return 0;
    }
}
