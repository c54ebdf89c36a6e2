// What a device context tells of the device's screen: CE_SCREEN gives its size as held upright
// and its dots per inch; width and height are exchanged while the display is turned by 90 or 270
// degrees.
#pragma once

#include "ce/gdi/bitmap.h"

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// 0 for an index not listed above, and for a handle that is not a device context.
int GetDeviceCaps(HDC dc, int index);
