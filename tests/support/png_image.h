// PNG files read back for tests that compare pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace test {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows without padding
};

std::optional<PngImage> read_png(const std::filesystem::path& file);

// An 8-bit colour reduced to RGB565 by its top bits.
constexpr std::uint16_t rgb565_of(std::uint32_t argb) {
    return static_cast<std::uint16_t>((((argb >> 19) & 0x1F) << 11) | (((argb >> 10) & 0x3F) << 5) |
                                      ((argb >> 3) & 0x1F));
}

} // namespace test
