/*
 * Reads a PNG through the ce library and returns its size and ARGB pixels, or nothing when that
 * read fails.
 */
#include "tests/support/png_image.h"

#include "ce/gdi/png_file.h"

namespace test {

std::optional<PngImage> read_png(const std::filesystem::path& file) {
    auto png = ce::read_png_file(file);
    if (!png) {
        return std::nullopt;
    }
    PngImage image;
    image.width = png->width;
    image.height = png->height;
    image.pixels = ce::argb_pixels(*png);
    return image;
}

} // namespace test
