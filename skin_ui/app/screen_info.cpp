#include "skin_ui/app/screen_info.h"

#include "ce/display/display_orientation.h"
#include "ce/gdi/device_caps.h"
#include "ce/gdi/window_dc.h"

bool same_resolution(const ScreenInfo& a, const ScreenInfo& b) {
    return a.width == b.width && a.height == b.height && a.orientation == b.orientation &&
           a.dpi == b.dpi;
}

ScreenInfo read_screen_info() {
    ScreenInfo info;
    HDC screen = GetDC(nullptr);
    info.dpi = GetDeviceCaps(screen, LOGPIXELSY);
    info.height = GetDeviceCaps(screen, VERTRES);
    info.width = GetDeviceCaps(screen, HORZRES);
    ReleaseDC(nullptr, screen);
    info.orientation = ce::get_display_orientation();
    info.client_x = 0;
    info.client_y = 0;
    info.client_width = info.width;
    info.client_height = info.height;
    return info;
}
