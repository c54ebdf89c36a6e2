#include "skin_ui/picture/default_bitmap.h"

#include "ce/display/memory_surface.h"
#include "skin_ui/raster/rgb565.h"

namespace {

// Holds a value that is never destroyed.
template <class T>
union Forever {
    explicit Forever(T made)
        : value(std::move(made)) {}
    ~Forever() {}
    T value;
};

BitmapRef make_default_bitmap() {
    // Should even one pixel be out of reach, the bitmap has none and draws nothing.
    auto surface = ce::MemorySurface::create(1, 1);
    if (surface) {
        surface->row(0)[0] = transparent_rgb565;
    }
    return BitmapRef(std::make_unique<Bitmap>(std::u16string(), std::move(surface)));
}

} // namespace

const BitmapRef& default_bitmap() {
    static Forever<BitmapRef> bitmap(make_default_bitmap());
    return bitmap.value;
}
