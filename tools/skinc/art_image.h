// A skin's art turned into the program's pixels: a PNG read and reduced to RGB565.
//
// A pixel whose alpha is below 128 becomes the transparent key colour 0xF81F. Every other pixel
// keeps the top bits of its red, green and blue, with the drawn mark (bit 0x20, the lowest green
// bit) cleared, unless the art asks for the mark: the optional mark image <name>.mark.png beside
// <name>.png, of the same size, marks each pixel where it is opaque (alpha 128 or more). An
// opaque pixel that reduces to the key colour itself stays transparent, as painted magenta always
// has been on the device; one that would become the key only by losing its mark (green 4..7 with
// red and blue at the top) keeps a colour next to it instead, so opaque art stays opaque.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ArtImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels; // rows top-down, no padding
};

// The pixels of the PNG and, when the mark image exists, its marks. Throws SkinError (whose text
// begins with the file's name) for art that is not a PNG file, art larger than the program's BMP
// reader takes (checked from the PNG's header, before its pixels are decoded), or a mark image of
// another size.
ArtImage read_art(const std::filesystem::path& png, const std::filesystem::path& mark_png);
