#include "tools/skinc/art_image.h"

#include "ce/gdi/png_file.h"
#include "skin_ui/picture/bmp_reader.h"
#include "skin_ui/raster/rgb565.h"
#include "tools/skinc/skin_source.h"

#include <utility>

namespace {

constexpr int opaque = 128;

// An opaque colour that is not the key but would become it once its mark is cleared (red and
// blue at the top, the lowest green step): it takes the next green step up instead.
constexpr std::uint16_t near_key_rgb565 = transparent_rgb565 | (2 * drawn_mark);

// Refuses, before anything is decoded, art that is not a PNG file or that the program's BMP
// reader would not load: the program would draw its default 1 x 1 picture instead.
void check_art_file(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw SkinError(file.string() + ": not a file");
    }
    const auto size = ce::read_png_size(file);
    if (!size) {
        throw SkinError(file.string() + ": not a PNG image");
    }
    if (size->width < 1 || size->width > max_bmp_side || size->height < 1 ||
        size->height > max_bmp_side ||
        static_cast<long long>(size->width) * size->height > max_bmp_pixels) {
        throw SkinError(file.string() + ": its " + std::to_string(size->width) + " x " +
                        std::to_string(size->height) +
                        " pixels are more than a picture can hold (sides 1.." +
                        std::to_string(max_bmp_side) + ", at most " +
                        std::to_string(max_bmp_pixels) + " pixels)");
    }
}

ce::RgbaImage load_rgba(const std::filesystem::path& file) {
    check_art_file(file);
    std::string reason;
    auto image = ce::read_png_file(file, &reason);
    if (!image) {
        throw SkinError(file.string() + ": not a PNG image (" + reason + ")");
    }
    return std::move(*image);
}

std::uint16_t art_pixel(const std::uint8_t* rgba, bool marked) {
    if (rgba[3] < opaque) {
        return transparent_rgb565;
    }
    const std::uint16_t full = rgb565(rgba[0], rgba[1], rgba[2]);
    if (full == transparent_rgb565) {
        return transparent_rgb565; // painted magenta
    }
    const auto pixel = static_cast<std::uint16_t>(full & ~drawn_mark);
    if (marked) {
        return static_cast<std::uint16_t>(pixel | drawn_mark);
    }
    return pixel == transparent_rgb565 ? near_key_rgb565 : pixel;
}

} // namespace

ArtImage read_art(const std::filesystem::path& png, const std::filesystem::path& mark_png) {
    const ce::RgbaImage art = load_rgba(png);
    ce::RgbaImage mark;
    std::error_code error;
    const bool marked = std::filesystem::exists(mark_png, error);
    if (marked) {
        mark = load_rgba(mark_png);
        if (mark.width != art.width || mark.height != art.height) {
            throw SkinError(mark_png.string() + ": the mark image is " +
                            std::to_string(mark.width) + " x " + std::to_string(mark.height) +
                            ", the art " + std::to_string(art.width) + " x " +
                            std::to_string(art.height));
        }
    }
    ArtImage image;
    image.width = art.width;
    image.height = art.height;
    const std::size_t count = static_cast<std::size_t>(art.width) * art.height;
    image.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        image.pixels[i] =
            art_pixel(art.rgba.data() + 4 * i, marked && mark.rgba[4 * i + 3] >= opaque);
    }
    return image;
}
