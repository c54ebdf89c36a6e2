/*
 * Reads the rotation angle from the registry and turns it into quarter turns, with 0 for every
 * failure.
 */
#include "ce/display/display_orientation.h"

#include "ce/registry/registry.h"

namespace ce {

int get_display_orientation() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation", 0, KEY_QUERY_VALUE, &key) !=
        0) {
        return 0;
    }
    DWORD type = 0;
    DWORD angle = 0;
    DWORD size = sizeof angle;
    const LONG result =
        RegQueryValueExW(key, u"Angle", nullptr, &type, reinterpret_cast<BYTE*>(&angle), &size);
    RegCloseKey(key);
    // A wrong type, size or angle counts as upright: 270 gives 3, while 45 and 360 give 0.
    if (result != 0 || type != REG_DWORD || size != sizeof angle || angle % 90 != 0 ||
        angle >= 360) {
        return 0;
    }
    return static_cast<int>(angle / 90);
}

} // namespace ce
