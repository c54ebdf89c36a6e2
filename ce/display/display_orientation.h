// The current turn of the device's screen. The device keeps it where its display driver does: the
// DWORD "Angle" (0, 90, 180 or 270 degrees) under HKEY_LOCAL_MACHINE\System\GDI\Rotation.
#pragma once

namespace ce {

// 0, 1, 2 or 3 for a screen turned by 0, 90, 180 or 270 degrees; 0 when it cannot be read.
int get_display_orientation();

} // namespace ce
