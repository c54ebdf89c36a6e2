// A colour of the skin: red, green, blue and alpha bytes. Colours read from a skin file always
// carry alpha 255.
#pragma once

#include <cstdint>

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    friend bool operator==(const Color&, const Color&) = default;
};
