// Surfaces with known pixels for the drawing tests: every pixel of a pattern surface names its
// position, and the padding at the end of each row holds a sentinel that no drawing may touch.
#pragma once

#include "ce/display/memory_surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace test {

constexpr std::uint16_t padding_sentinel = 0xBEEF;

// (x, y) -> a pixel unique within 64 x 64 surfaces, never the key colour.
inline std::uint16_t pattern_pixel(int x, int y, std::uint16_t base = 0) {
    return static_cast<std::uint16_t>(base + (y << 6 | x));
}

inline std::unique_ptr<ce::MemorySurface> pattern_surface(int width, int height,
                                                          std::uint16_t base = 0) {
    auto surface = ce::create_memory_surface(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint16_t* row = surface->row(y);
        for (int x = 0; x < width; ++x) {
            row[x] = pattern_pixel(x, y, base);
        }
        for (int x = width; x < surface->pitch() / 2; ++x) {
            row[x] = padding_sentinel;
        }
    }
    return surface;
}

inline std::uint16_t pixel_at(const ce::Surface& surface, int x, int y) {
    return surface.row(y)[x];
}

inline void expect_padding_untouched(const ce::Surface& surface) {
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = surface.width(); x < surface.pitch() / 2; ++x) {
            ASSERT_EQ(surface.row(y)[x], padding_sentinel) << "padding at " << x << ", " << y;
        }
    }
}

} // namespace test
