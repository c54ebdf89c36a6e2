/*
 * Loads icons from PNG resources and keeps them behind handles. LoadImageW finds the module's file
 * for a name, read_icon_file decodes it and scales it when another size is wanted, and create_icon
 * enters the image into one process-wide table, from which DestroyIcon takes it out. Images are
 * shared and constant once entered, so whoever got one from icon_image can go on reading it after
 * the handle is destroyed.
 */
#include "ce/gdi/icon.h"

#include "ce/display/display_settings.h"
#include "ce/gdi/png_file.h"
#include "ce/kernel/handle_table.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/resource_module.h"

#include <algorithm>
#include <atomic>

namespace ce {
namespace {

// The live icon handles of the process, and the number of destroys of handles that were not live.
struct IconTable {
    HandleTable<const IconImage, HICON> handles{0x60000000};
    // Atomic because DestroyIcon raises it outside the table's lock.
    std::atomic<std::size_t> bad_destroys{0};
};

IconTable& icon_table() {
    static IconTable table;
    return table;
}

// Area-averaged scaling, alpha-weighted so that transparent pixels lend no colour.
std::vector<std::uint32_t> scale(const IconImage& source, int width, int height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.height / height;
        // The max keeps at least one source row when enlarging: from 16 to 32, rows 0 and 1 both
        // read source row 0. Shrinking 48 to 32 reads row 0 for the first, rows 1 and 2 for the
        // second.
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            // 64 bits wide, since 66,052 opaque white pixels at 255 * 255 each already overflow a
            // 32-bit sum.
            std::uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p =
                        source.pixels[static_cast<std::size_t>(sy) * source.width + sx];
                    const std::uint32_t alpha = p >> 24;
                    a += alpha;
                    r += ((p >> 16) & 0xFF) * alpha;
                    g += ((p >> 8) & 0xFF) * alpha;
                    b += (p & 0xFF) * alpha;
                }
            }
            const auto count = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
            std::uint32_t value = 0;
            // Alpha is averaged over the pixel count, colour over the summed alpha: one opaque red
            // and one transparent pixel give alpha 255 / 2 = 127 and red 65025 / 255 = 255, so
            // 0x7FFF0000. Without any alpha the division by zero is avoided and the pixel stays 0.
            if (a > 0) {
                value = static_cast<std::uint32_t>(((a / count) << 24) | ((r / a) << 16) |
                                                   ((g / a) << 8) | (b / a));
            }
            out[static_cast<std::size_t>(y) * width + x] = value;
        }
    }
    return out;
}

} // namespace

HICON create_icon(std::shared_ptr<const IconImage> image) {
    return icon_table().handles.insert(std::move(image));
}

HICON create_icon(IconImage image) {
    return create_icon(std::make_shared<const IconImage>(std::move(image)));
}

std::shared_ptr<const IconImage> icon_image(HICON icon) {
    return icon_table().handles.lookup(icon);
}

std::shared_ptr<const IconImage> read_icon_file(const std::filesystem::path& file, int width,
                                                int height) {
    auto png = read_png_file(file);
    if (!png) {
        return nullptr;
    }
    const int w = png->width;
    const int h = png->height;
    IconImage decoded;
    decoded.width = w;
    decoded.height = h;
    decoded.pixels = argb_pixels(*png);
    // Each 0 is replaced by itself, so 16 x 0 asked of a 48 x 48 file gives 16 x 48.
    width = width == 0 ? w : width;
    height = height == 0 ? h : height;
    if (width == w && height == h) {
        return std::make_shared<const IconImage>(std::move(decoded));
    }
    auto scaled = std::make_shared<IconImage>();
    scaled->width = width;
    scaled->height = height;
    scaled->pixels = scale(decoded, width, height);
    return scaled;
}

int system_icon_size() {
    // Rounds down, so 131 dpi gives 43; below 48 dpi the floor of 16 takes over.
    return std::max(16, 32 * screen_size().dpi / 96);
}

IconCounts icon_counts() {
    return {icon_table().handles.size(), icon_table().bad_destroys.load()};
}

} // namespace ce

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (type != IMAGE_ICON || cx < 0 || cy < 0 || cx > 1024 || cy > 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto folder = ce::resource_folder(instance);
    const auto file = folder ? ce::resource_file(*folder, "icon", name, ".png") : std::nullopt;
    if (!file) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Without the flag a 0 stays, and read_icon_file then keeps the file's own size.
    if ((flags & LR_DEFAULTSIZE) != 0) {
        cx = cx == 0 ? ce::system_icon_size() : cx;
        cy = cy == 0 ? ce::system_icon_size() : cy;
    }
    auto image = ce::read_icon_file(*file, cx, cy);
    // A file that is found but cannot be decoded reports the same error as an unknown name.
    if (!image) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return ce::create_icon(std::move(image));
}

BOOL DestroyIcon(HICON icon) {
    // The image is let go of outside the table's lock.
    auto image = icon == nullptr ? nullptr : ce::icon_table().handles.remove(icon);
    if (!image) {
        // A null handle fails as well but is not counted as a bad destroy.
        if (icon != nullptr) {
            ++ce::icon_table().bad_destroys;
        }
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
