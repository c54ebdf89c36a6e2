/*
 * Wraps the stb image reader and writer, built here as static functions with the PNG decoder
 * alone, so that callers get vectors and optionals instead of stb's buffers and status codes.
 * Reading asks stb for four channels, so the image holds width * height * 4 bytes; argb_pixels
 * relies on that layout when it repacks them into words. No state of its own is kept between
 * calls.
 */
#include "ce/gdi/png_file.h"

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
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace ce {

std::optional<RgbaImage> read_png_file(const std::filesystem::path& file,
                                       std::string* failure_reason) {
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb expand grey, palette and RGB files to RGBA; channels receives the file's own
    // count and is not used. The unique_ptr frees stb's buffer on every way out, also when the
    // copy below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!data) {
        if (failure_reason != nullptr) {
            const char* reason = stbi_failure_reason();
            *failure_reason = reason != nullptr ? reason : "unknown";
        }
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    image.rgba.assign(data.get(), data.get() + bytes);
    return image;
}

std::optional<PngSize> read_png_size(const std::filesystem::path& file) {
    PngSize size;
    int channels = 0;
    if (stbi_info(file.c_str(), &size.width, &size.height, &channels) == 0) {
        return std::nullopt;
    }
    return size;
}

bool write_png_file(const std::filesystem::path& file, int width, int height, int channels,
                    const std::uint8_t* pixels) {
    // The last argument is the step from row to row: 100 pixels of 3 channels take 300 bytes.
    return stbi_write_png(file.c_str(), width, height, channels, pixels, width * channels) != 0;
}

std::vector<std::uint8_t> encode_png(int width, int height, int channels,
                                     const std::uint8_t* pixels) {
    std::vector<std::uint8_t> bytes;
    // Captures nothing, since stb takes a plain function pointer; the vector travels through
    // context. Each piece is added at the end, so the file may come in several.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* first = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), first, first + size);
    };
    if (stbi_write_png_to_func(append, &bytes, width, height, channels, pixels, width * channels) ==
        0) {
        bytes.clear();
    }
    return bytes;
}

std::vector<std::uint32_t> argb_pixels(const RgbaImage& image) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* p = image.rgba.data() + i * 4;
        // Bytes 11 22 33 80 (hex) become 0x80112233. Widening to 32 unsigned bits first keeps the
        // shift by 24 out of an int's sign bit.
        pixels[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                    (std::uint32_t{p[1]} << 8) | p[2];
    }
    return pixels;
}

} // namespace ce
