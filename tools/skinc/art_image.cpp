#include "tools/skinc/art_image.h"

#include "ce/gdi/png_file.h"
#include "skin_ui/raster/rgb565.h"
#include "tools/skinc/skin_source.h"

#include <utility>

namespace {

ce::RgbaImage load_rgba(const std::filesystem::path& file) {
    std::string reason;
    auto image = ce::read_png_file(file, &reason);
    if (!image) {
        throw SkinError(file.string() + ": not a PNG image (" + reason + ")");
    }
    return std::move(*image);
}

constexpr int opaque = 128;

} // namespace

ArtImage read_art(const std::filesystem::path& png, const std::filesystem::path& mark_png) {
    const ce::RgbaImage art = load_rgba(png);
    ce::RgbaImage mark;
    const bool marked = std::filesystem::exists(mark_png);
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
        const std::uint8_t* p = art.rgba.data() + 4 * i;
        if (p[3] < opaque) {
            image.pixels[i] = transparent_rgb565;
            continue;
        }
        auto pixel = static_cast<std::uint16_t>(rgb565(p[0], p[1], p[2]) & ~drawn_mark);
        if (pixel != transparent_rgb565 && marked && mark.rgba[4 * i + 3] >= opaque) {
            pixel |= drawn_mark;
        }
        image.pixels[i] = pixel;
    }
    return image;
}
