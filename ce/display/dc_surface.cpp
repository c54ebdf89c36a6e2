/*
 * Pairs a memory device context with a top-down 16-bit DIB section, so that GDI calls and the
 * Surface base work on the same pixels. DcSurface::create makes the context, the bitmap and the
 * selection in that order and undoes the earlier steps when a later one fails. The finished object
 * owns the context and the bitmap until its destructor.
 */
#include "ce/display/dc_surface.h"

#include "ce/gdi/device_context.h"

namespace ce {
namespace {

// The header and the three colour masks that BI_BITFIELDS places after it.
struct Rgb565Info {
    // CreateDIBSection reads the masks right behind the header, so the two members must stay
    // adjacent and in this order.
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

} // namespace

DcSurface::DcSurface(Key, int width, int height, std::uint16_t* pixels, HDC dc, HBITMAP bitmap,
                     HGDIOBJ previous)
    : Surface(width, height, pixels, false)
    , dc_(dc)
    , bitmap_(bitmap)
    , previous_(previous) {}

DcSurface::~DcSurface() {
    // The bitmap is selected out first, because DeleteObject fails on one that is still selected
    // into a context.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

std::unique_ptr<DcSurface> DcSurface::create(int width, int height) {
    // A DIB section has pixels; a negative height would turn the rows bottom-up.
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    Rgb565Info info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    // Plain BI_RGB at 16 bits would mean 5-5-5; the masks give green its sixth bit.
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;

    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        return nullptr;
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    if (previous == nullptr) {
        DeleteDC(dc);
        DeleteObject(bitmap);
        return nullptr;
    }
    return std::make_unique<DcSurface>(Key{}, width, height, static_cast<std::uint16_t*>(bits), dc,
                                       bitmap, previous);
}

} // namespace ce
