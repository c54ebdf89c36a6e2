// PNG files read into and written from 8-bit pixels: the one PNG codec of the program, for icons,
// skin art, screenshots, drawn stock icons and tests that write or read pixels back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ce {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes a pixel (red, green, blue, alpha), rows top-down
};

// The file's pixels, whatever its colour type; nullopt for a file that cannot be read or is not a
// PNG, with the decoder's reason in failure_reason when one is given.
std::optional<RgbaImage> read_png_file(const std::filesystem::path& file,
                                       std::string* failure_reason = nullptr);

struct PngSize {
    int width = 0;
    int height = 0;
};

// The size the file's header declares, read without decoding the pixels, so that a caller can
// refuse an image before it takes the memory; nullopt for a file that cannot be read or is not a
// PNG.
std::optional<PngSize> read_png_size(const std::filesystem::path& file);

// Writes packed rows, top-down, of 3 (red, green, blue) or 4 (and alpha) bytes a pixel; false
// when the file cannot be written.
bool write_png_file(const std::filesystem::path& file, int width, int height, int channels,
                    const std::uint8_t* pixels);
// The same rows encoded as the bytes of a PNG file; empty when they cannot be encoded.
std::vector<std::uint8_t> encode_png(int width, int height, int channels,
                                     const std::uint8_t* pixels);

// The image's pixels as 0xAARRGGBB words.
std::vector<std::uint32_t> argb_pixels(const RgbaImage& image);

} // namespace ce
