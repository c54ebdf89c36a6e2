// RGB565 pixels: red in bits 15-11, green in bits 10-5, blue in bits 4-0. The channel helpers
// shift every channel of a pixel at once; their masks keep a channel's low bits from spilling into
// the channel below.
#pragma once

#include <cstdint>

// The transparent key colour of bitmaps (red 31, green 0, blue 31).
constexpr std::uint16_t transparent_rgb565 = 0xF81F;
// The lowest green bit: set on a pixel that is drawn content (text, mask-kept pixels). The key
// colour does not carry it.
constexpr std::uint16_t drawn_mark = 0x0020;
// One unit of each of red, green and blue.
constexpr std::uint16_t rgb565_unit = 0x0861;

// Each channel halved, quartered, divided by 8 and by 16.
constexpr std::uint16_t half_rgb565(std::uint16_t p) {
    return static_cast<std::uint16_t>((p >> 1) & 0x7BEF);
}
constexpr std::uint16_t quarter_rgb565(std::uint16_t p) {
    return static_cast<std::uint16_t>((p >> 2) & 0x39E7);
}
constexpr std::uint16_t eighth_rgb565(std::uint16_t p) {
    return static_cast<std::uint16_t>((p >> 3) & 0x18E3);
}
constexpr std::uint16_t sixteenth_rgb565(std::uint16_t p) {
    return static_cast<std::uint16_t>((p >> 4) & 0x0861);
}

// The pixel of 8-bit red, green and blue: each channel keeps its high bits.
constexpr std::uint16_t rgb565(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}
