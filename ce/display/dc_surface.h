// A surface whose pixels are a top-down RGB565 DIB section selected into a memory device context,
// so that GDI (BitBlt, text) and direct pixel access meet on the same memory.
#pragma once

#include "ce/display/surface.h"
#include "ce/gdi/bitmap.h"

#include <memory>

namespace ce {

class DcSurface final : public Surface {
    struct Key {};

public:
    DcSurface(Key, int width, int height, std::uint16_t* pixels, HDC dc, HBITMAP bitmap,
              HGDIOBJ previous);
    ~DcSurface() override;

    // Null for a side below 1, or when the pixels, the bitmap or the device context cannot be
    // made.
    static std::unique_ptr<DcSurface> create(int width, int height);

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

inline std::unique_ptr<DcSurface> create_dc_surface(int width, int height) {
    return DcSurface::create(width, height);
}

} // namespace ce
