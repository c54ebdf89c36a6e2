// Device-independent bitmaps: pixel memory with a known layout that GDI draws into and that callers
// may reach directly through the pointer CreateDIBSection gives.
#pragma once

#include "ce/gdi/gdi_object.h"
#include "ce/kernel/pixel_memory.h"
#include "ce/kernel/win_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HDC__;
using HDC = HDC__*;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// With BI_BITFIELDS three DWORD colour masks (red, green, blue) follow the header in place of the
// colour table; callers lay out room for them.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;

// Only what the device draws with is supported: 16 bits per pixel, BI_BITFIELDS with the RGB565
// masks 0xF800, 0x07E0, 0x001F, one plane. Rows are padded to four bytes; a negative height lays
// them out top-down. The section's memory is zeroed and stays valid while the bitmap lives (also
// while a device context still holds it). Null with ERROR_INVALID_PARAMETER for any other format
// or size, ERROR_NOT_ENOUGH_MEMORY when memory runs out. File mappings (section) are not supported.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

namespace ce {

class Bitmap final : public GdiObject {
    struct Key {};

public:
    Bitmap(Key, int width, int height, int bits_per_pixel, bool top_down, PixelMemory storage);

    // A zeroed bitmap; null when memory runs out.
    static std::shared_ptr<Bitmap> create(int width, int height, int bits_per_pixel, bool top_down);

    DWORD object_type() const override { return OBJ_BITMAP; }

    int width() const { return width_; }
    int height() const { return height_; }
    int bits_per_pixel() const { return bits_per_pixel_; }
    int stride() const { return stride_; }
    bool top_down() const { return top_down_; }
    std::uint8_t* bits() const { return storage_.get(); }
    // Row y counted from the top of the picture, whichever way the rows are laid out.
    std::uint8_t* row(int y) const {
        const int stored = top_down_ ? y : height_ - 1 - y;
        return storage_.get() + static_cast<std::ptrdiff_t>(stored) * stride_;
    }
    // The same row as 16-bit pixels (bitmaps of 16 bits per pixel).
    std::uint16_t* row16(int y) const { return reinterpret_cast<std::uint16_t*>(row(y)); }

private:
    int width_;
    int height_;
    int bits_per_pixel_;
    int stride_;
    bool top_down_;
    PixelMemory storage_;
};

} // namespace ce
