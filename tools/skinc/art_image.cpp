#include "tools/skinc/art_image.h"

#include "skin_ui/rgb565.h"
#include "tools/skinc/skin_source.h"

#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Rgba {
    int width = 0;
    int height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data{nullptr, stbi_image_free};
};

Rgba load_rgba(const std::filesystem::path& file) {
    Rgba image;
    int channels = 0;
    image.data.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 4));
    if (!image.data) {
        throw SkinError(file.string() + ": not a PNG image (" + stbi_failure_reason() + ")");
    }
    return image;
}

constexpr int opaque = 128;

} // namespace

ArtImage read_art(const std::filesystem::path& png, const std::filesystem::path& mark_png) {
    const Rgba art = load_rgba(png);
    Rgba mark;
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
        const stbi_uc* p = art.data.get() + 4 * i;
        if (p[3] < opaque) {
            image.pixels[i] = transparent_rgb565;
            continue;
        }
        auto pixel = static_cast<std::uint16_t>(rgb565(p[0], p[1], p[2]) & ~drawn_mark);
        if (pixel != transparent_rgb565 && marked && mark.data.get()[4 * i + 3] >= opaque) {
            pixel |= drawn_mark;
        }
        image.pixels[i] = pixel;
    }
    return image;
}
