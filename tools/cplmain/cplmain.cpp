// cplmain.cpl: the device's own control-panel library, in the device's Windows folder. It offers
// the phone's settings pages as applets, each with a name, a line of description and an icon of
// its own colour; "Power", "Memory" and "Clock" are applets 3, 4 and 16. The pages themselves are
// not part of this device: ctlpnl.exe, which would show them, only records what it was asked.
#include "ce/gdi/icon.h"
#include "ce/shell/control_panel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

struct Applet {
    std::u16string_view name;
    std::u16string_view description;
    std::uint32_t colour; // 0xRRGGBB
};

constexpr std::array<Applet, 17> applets = {{
    {u"Owner Information", u"Name, phone number and notes shown to a finder", 0x3A7BD5},
    {u"Sounds", u"Ring tones, volume and notification sounds", 0xE67E22},
    {u"Buttons", u"Programs started by the hardware buttons", 0x7F8C8D},
    {u"Power", u"Battery level and when the device turns itself off", 0x27AE60},
    {u"Memory", u"Storage and program memory in use", 0x8E44AD},
    {u"Home Screen", u"Items and picture of the home screen", 0x2980B9},
    {u"Input", u"Keyboard and handwriting settings", 0x16A085},
    {u"Menus", u"What the Start menu shows", 0xD35400},
    {u"Lock", u"Password that locks the device", 0xC0392B},
    {u"Regional Settings", u"Language, numbers, dates and currency", 0x2C3E50},
    {u"Remove Programs", u"Programs installed in the device's memory", 0x95A5A6},
    {u"Screen", u"Alignment, text size and font smoothing", 0x34495E},
    {u"About", u"Version and owner of the device", 0x1ABC9C},
    {u"Beam", u"Receiving files sent from other devices", 0xF39C12},
    {u"Connections", u"Modem, network and proxy settings", 0x3498DB},
    {u"Backlight", u"Brightness and when the light goes out", 0xF1C40F},
    {u"Clock", u"Time, date, time zone and alarms", 0xE74C3C},
}};

template <std::size_t N>
void copy_text(WCHAR (&target)[N], std::u16string_view text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.data(), length, target);
    target[length] = 0;
}

// A square of the applet's colour with a white frame, at the system's icon size.
HICON applet_icon(const Applet& applet) {
    ce::IconImage image;
    const int side = ce::system_icon_size();
    image.width = side;
    image.height = side;
    image.pixels.assign(static_cast<std::size_t>(side) * side, 0xFF000000u | applet.colour);
    const int frame = std::max(1, side / 16);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (x < frame || y < frame || x >= side - frame || y >= side - frame) {
                image.pixels[static_cast<std::size_t>(y) * side + x] = 0xFFFFFFFFu;
            }
        }
    }
    // The platform keeps the image: the icon outlives this library.
    return ce::create_icon(std::move(image));
}

LONG inquire(LPARAM index, LPARAM record) {
    auto* info = reinterpret_cast<NEWCPLINFOW*>(record);
    if (index < 0 || static_cast<std::size_t>(index) >= applets.size() || info == nullptr ||
        info->dwSize < sizeof(NEWCPLINFOW)) {
        return 1;
    }
    const Applet& applet = applets[static_cast<std::size_t>(index)];
    info->dwFlags = 0;
    info->dwHelpContext = 0;
    info->lData = index;
    info->hIcon = applet_icon(applet);
    copy_text(info->szName, applet.name);
    copy_text(info->szInfo, applet.description);
    info->szHelpFile[0] = 0;
    return 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG
CPlApplet(HWND, UINT message, LPARAM parameter1, LPARAM parameter2) {
    switch (message) {
    case CPL_INIT:
        return 1;
    case CPL_GETCOUNT:
        return static_cast<LONG>(applets.size());
    case CPL_NEWINQUIRE:
        return inquire(parameter1, parameter2);
    case CPL_STOP:
    case CPL_EXIT:
        return 0;
    default:
        // Inquiries by resource number and opening pages are not offered.
        return 1;
    }
}
