/*
 * Scales an icon's 32-bit pixels to the requested size and blends them into a device context's
 * 16-bit 565 bitmap. DrawIconEx checks its arguments, settles a zero width or height and clips the
 * destination rectangle to the bitmap. For each remaining pixel it picks one source pixel and
 * hands both to blend, which mixes the channels at 8 bits and packs them back to 565.
 */
#include "ce/gdi/draw_icon.h"

#include "ce/gdi/device_context.h"
#include "ce/gdi/icon.h"
#include "ce/kernel/last_error.h"

#include <algorithm>

namespace ce {
namespace {

// A 565 channel widened to 8 bits so that its top bits give it back.
constexpr unsigned widen5(unsigned value) {
    // Repeating the top bits lets full scale reach 255: 31 gives 248 | 7.
    return value << 3 | value >> 2;
}
constexpr unsigned widen6(unsigned value) {
    return value << 2 | value >> 4;
}

constexpr unsigned mix(unsigned source, unsigned destination, unsigned alpha) {
    // The 127 rounds to nearest; alpha 255 yields exactly the source, 0 the destination.
    return (source * alpha + destination * (255 - alpha) + 127) / 255;
}

std::uint16_t blend(std::uint16_t destination, std::uint32_t source) {
    const unsigned alpha = source >> 24;
    if (alpha == 0) {
        return destination;
    }
    // The source colour is not premultiplied; mix applies its alpha here.
    const unsigned red = mix(source >> 16 & 0xFF, widen5(destination >> 11), alpha);
    const unsigned green = mix(source >> 8 & 0xFF, widen6(destination >> 5 & 0x3F), alpha);
    const unsigned blue = mix(source & 0xFF, widen5(destination & 0x1F), alpha);
    return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

} // namespace
} // namespace ce

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush,
                UINT flags) {
    auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
    auto image = ce::icon_image(icon);
    if (!context || !image) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (step != 0 || brush != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0) {
        width = (flags & DI_DEFAULTSIZE) != 0 ? ce::system_icon_size() : image->width;
    }
    if (height == 0) {
        height = (flags & DI_DEFAULTSIZE) != 0 ? ce::system_icon_size() : image->height;
    }
    const auto& target = context->bitmap();
    // Having nothing to draw counts as success. Beyond this check width and height are positive,
    // so the scaling divisions are defined.
    if (!target || width <= 0 || height <= 0 || image->width <= 0 || image->height <= 0 ||
        (flags & DI_IMAGE) == 0) {
        return TRUE;
    }
    const long long left = std::max(0, x);
    const long long top = std::max(0, y);
    // Widened before adding, so x + width cannot overflow an int.
    const long long right = std::min<long long>(static_cast<long long>(x) + width, target->width());
    const long long bottom =
        std::min<long long>(static_cast<long long>(y) + height, target->height());
    for (long long row = top; row < bottom; ++row) {
        // Measured from the unclipped y, so clipping does not shift the image. With 16 rows drawn
        // 32 high, offset 31 gives 31 * 16 / 32 = 15, the last row.
        const auto source_y = (row - y) * image->height / height;
        const std::uint32_t* source =
            image->pixels.data() + static_cast<std::size_t>(source_y) * image->width;
        std::uint16_t* pixels = target->row16(static_cast<int>(row));
        for (long long column = left; column < right; ++column) {
            const auto source_x = (column - x) * image->width / width;
            pixels[column] = ce::blend(pixels[column], source[source_x]);
        }
    }
    return TRUE;
}
