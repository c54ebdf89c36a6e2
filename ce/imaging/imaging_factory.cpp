/*
 * Decodes a picture stream once into RGBA pixels and draws them, scaled and blended, into 16-bit
 * bitmaps. The factory reads the stream, checks the size in its header, decodes it and hands the
 * pixels to an Image; a thumbnail is another Image over the same pixels with a different nominal
 * size. Scaling waits until Draw, which picks one source pixel for each destination pixel. The
 * pixels do not change after decoding and live until the last Image sharing them is gone.
 */
#include "ce/imaging/imaging.h"

#include "ce/com/com_object.h"
#include "ce/gdi/device_context.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace ce {
namespace {

// Four bytes a pixel, rows top-down without padding. Both sides are at least 1, because the
// factory refuses other sizes; the clamps in Draw need that.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// width_ and height_ are the size the image reports and the units of a source rectangle, not the
// size of pixels_. Neither may be 0, since Draw divides by them.
class Image final : public ComObject<IImage> {
public:
    Image(std::shared_ptr<const Pixels> pixels, UINT width, UINT height)
        : pixels_(std::move(pixels))
        , width_(width)
        , height_(height) {}

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IImage*>(this), id, out, {IID_IImage});
    }

    HRESULT GetImageInfo(ImageInfo* info) override {
        if (info == nullptr) {
            return E_POINTER;
        }
        *info = ImageInfo{};
        // Describes what decoding produced rather than the file: the format is 32-bit ARGB and the
        // resolution 96 whatever the stream held. Fields not set here stay zero.
        info->PixelFormat = PixelFormat32bppARGB;
        info->Width = width_;
        info->Height = height_;
        info->TileWidth = width_;
        info->TileHeight = 1;
        info->Xdpi = 96;
        info->Ydpi = 96;
        return S_OK;
    }

    // A thumbnail of a thumbnail still samples the full decoded picture, so repeated resizing
    // loses no detail.
    HRESULT GetThumbnail(UINT width, UINT height, IImage** thumbnail) override {
        if (thumbnail == nullptr) {
            return E_POINTER;
        }
        *thumbnail = nullptr;
        if (width == 0 || height == 0) {
            return E_INVALIDARG;
        }
        *thumbnail = new (std::nothrow) Image(pixels_, width, height);
        return *thumbnail != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT Draw(HDC dc, const RECT* destination, const RECT* source) override {
        const auto context = lookup_gdi_object_as<DeviceContext>(dc);
        if (context == nullptr || destination == nullptr) {
            return E_INVALIDARG;
        }
        const std::shared_ptr<Bitmap>& bitmap = context->bitmap();
        if (bitmap == nullptr || bitmap->bits_per_pixel() != 16) {
            return E_INVALIDARG;
        }
        // The source in the picture's own pixels; a thumbnail's source is in its own size.
        const double scale_x = double(pixels_->width) / width_;
        const double scale_y = double(pixels_->height) / height_;
        double sx = 0, sy = 0, sw = pixels_->width, sh = pixels_->height;
        // For a 400-pixel-wide picture seen through a 100-pixel-wide thumbnail scale_x is 4, so a
        // source from 10 to 60 becomes sx = 40 and sw = 200. Widening to double before subtracting
        // avoids overflow with extreme coordinates.
        if (source != nullptr) {
            sx = source->left * scale_x;
            sy = source->top * scale_y;
            sw = (double(source->right) - source->left) * scale_x;
            sh = (double(source->bottom) - source->top) * scale_y;
        }
        const long long dw = static_cast<long long>(destination->right) - destination->left;
        const long long dh = static_cast<long long>(destination->bottom) - destination->top;
        // Empty and inverted rectangles are refused, so nothing is drawn mirrored and the
        // divisions by dw and dh below never meet a zero.
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
            return E_INVALIDARG;
        }
        // Only the loop bounds are clipped; the sampling below still measures from the unclipped
        // destination, so a picture partly off the bitmap keeps its scale and position. With a
        // destination from -50 to 50, x starts at 0 and samples half way across the source. A
        // rectangle wholly off the bitmap draws nothing and still returns S_OK.
        const long long x0 = std::max<long long>(destination->left, 0);
        const long long y0 = std::max<long long>(destination->top, 0);
        const long long x1 = std::min<long long>(destination->right, bitmap->width());
        const long long y1 = std::min<long long>(destination->bottom, bitmap->height());
        for (long long y = y0; y < y1; ++y) {
            // The 0.5 samples at the pixel's centre: 4 source rows drawn into 2 give v = 1 and 3,
            // so rows 1 and 3 are taken.
            const double v = sy + (double(y - destination->top) + 0.5) * sh / double(dh);
            // A source rectangle reaching outside the picture repeats its edge pixels instead of
            // reading beyond the buffer.
            const int row = static_cast<int>(std::clamp(v, 0.0, pixels_->height - 1.0));
            std::uint16_t* out = bitmap->row16(static_cast<int>(y));
            for (long long x = x0; x < x1; ++x) {
                const double u = sx + (double(x - destination->left) + 0.5) * sw / double(dw);
                const int column = static_cast<int>(std::clamp(u, 0.0, pixels_->width - 1.0));
                const std::uint8_t* p =
                    pixels_->rgba.data() +
                    (static_cast<std::size_t>(row) * pixels_->width + column) * 4;
                out[x] = blend(out[x], p);
            }
        }
        return S_OK;
    }

private:
    // Widens the 5-6-5 pixel to 8 bits a channel, mixes by straight alpha and packs it again; the
    // 127 rounds the division to nearest. Red 255 at alpha 128 over black gives 32767 / 255 = 128,
    // stored as 16 of 31. At alpha 0 the old pixel comes back bit for bit.
    static std::uint16_t blend(std::uint16_t under, const std::uint8_t* rgba) {
        const unsigned alpha = rgba[3];
        const unsigned r0 = (under >> 11) * 255 / 31;
        const unsigned g0 = ((under >> 5) & 0x3F) * 255 / 63;
        const unsigned b0 = (under & 0x1F) * 255 / 31;
        const unsigned r = (rgba[0] * alpha + r0 * (255 - alpha) + 127) / 255;
        const unsigned g = (rgba[1] * alpha + g0 * (255 - alpha) + 127) / 255;
        const unsigned b = (rgba[2] * alpha + b0 * (255 - alpha) + 127) / 255;
        return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }

    std::shared_ptr<const Pixels> pixels_;
    UINT width_;
    UINT height_;
};

class ImagingFactory final : public ComObject<IImagingFactory> {
public:
    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IImagingFactory*>(this), id, out, {IID_IImagingFactory});
    }

    HRESULT CreateImageFromStream(IStream* stream, IImage** image) override {
        if (image == nullptr) {
            return E_POINTER;
        }
        *image = nullptr;
        std::vector<std::uint8_t> bytes;
        if (!read_whole_stream(stream, max_image_stream_bytes, bytes) || bytes.empty()) {
            return E_FAIL;
        }
        // Fits an int because the read is capped at max_image_stream_bytes, 33554432.
        const int length = static_cast<int>(bytes.size());
        int width = 0, height = 0, channels = 0;
        // The limit is on the area, not on a side: 5000 x 3000 is 15000000 pixels and passes, as
        // the limit is 16777216. Multiplying in 64 bits keeps huge declared sides from wrapping to
        // a small product.
        if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0 ||
            width <= 0 || height <= 0 ||
            static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
                max_image_pixels) {
            return E_FAIL;
        }
        // For an animated GIF this yields the first frame only.
        std::unique_ptr<stbi_uc, void (*)(void*)> data(
            stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4),
            stbi_image_free);
        if (!data || width <= 0 || height <= 0) {
            return E_FAIL;
        }
        auto pixels = std::make_shared<Pixels>();
        pixels->width = width;
        pixels->height = height;
        pixels->rgba.assign(data.get(), data.get() + static_cast<std::size_t>(width) * height * 4);
        *image = new (std::nothrow)
            Image(std::move(pixels), static_cast<UINT>(width), static_cast<UINT>(height));
        return *image != nullptr ? S_OK : E_OUTOFMEMORY;
    }
};

} // namespace

HRESULT create_imaging_factory(REFIID id, void** object) {
    auto* factory = new (std::nothrow) ImagingFactory();
    if (factory == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The creating reference is dropped whatever the query returned: after a success the caller's
    // reference keeps the factory alive, after a failure it is freed here.
    const HRESULT result = factory->QueryInterface(id, object);
    factory->Release();
    return result;
}

} // namespace ce
