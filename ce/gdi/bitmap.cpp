#include "ce/gdi/bitmap.h"

#include "ce/kernel/last_error.h"

#include <cstring>
#include <limits>
#include <new>

namespace ce {

Bitmap::Bitmap(Key, int width, int height, int bits_per_pixel, bool top_down, PixelMemory storage)
    : width_(width)
    , height_(height)
    , bits_per_pixel_(bits_per_pixel)
    , stride_(((width * bits_per_pixel + 31) / 32) * 4)
    , top_down_(top_down)
    , storage_(std::move(storage)) {}

std::shared_ptr<Bitmap> Bitmap::create(int width, int height, int bits_per_pixel, bool top_down) {
    const auto stride = ((static_cast<std::size_t>(width) * bits_per_pixel + 31) / 32) * 4;
    PixelMemory storage = allocate_pixel_memory(stride * static_cast<std::size_t>(height));
    if (!storage) {
        return nullptr;
    }
    try {
        return std::make_shared<Bitmap>(Key{}, width, height, bits_per_pixel, top_down,
                                        std::move(storage));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace ce

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto& header = info->bmiHeader;
    DWORD masks[3] = {};
    if (header.biCompression == BI_BITFIELDS && header.biSize >= sizeof(BITMAPINFOHEADER)) {
        std::memcpy(masks, reinterpret_cast<const BYTE*>(info) + header.biSize, sizeof masks);
    }
    constexpr int max_side = 1 << 14;
    const bool rgb565 = masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
    if (header.biBitCount != 16 || header.biCompression != BI_BITFIELDS || !rgb565 ||
        header.biPlanes != 1 || header.biWidth <= 0 || header.biWidth > max_side ||
        header.biHeight == 0 || header.biHeight < -max_side || header.biHeight > max_side) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool top_down = header.biHeight < 0;
    const int height = top_down ? -header.biHeight : header.biHeight;
    auto bitmap = ce::Bitmap::create(header.biWidth, height, 16, top_down);
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bits != nullptr) {
        *bits = bitmap->bits();
    }
    return static_cast<HBITMAP>(ce::insert_gdi_object(std::move(bitmap)));
}
