// Colours as GDI takes them: a COLORREF holds red in its low byte, then green, then blue.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstdint>

using COLORREF = DWORD;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 |
           static_cast<COLORREF>(blue) << 16;
}
constexpr BYTE GetRValue(COLORREF color) {
    return static_cast<BYTE>(color);
}
constexpr BYTE GetGValue(COLORREF color) {
    return static_cast<BYTE>(color >> 8);
}
constexpr BYTE GetBValue(COLORREF color) {
    return static_cast<BYTE>(color >> 16);
}

namespace ce {

// The colour as an RGB565 pixel (each channel's top bits).
constexpr std::uint16_t to_rgb565(COLORREF color) {
    return static_cast<std::uint16_t>((GetRValue(color) >> 3) << 11 | (GetGValue(color) >> 2) << 5 |
                                      (GetBValue(color) >> 3));
}

} // namespace ce
