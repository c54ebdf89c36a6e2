/*
 * Makes pictures over shared bitmaps and leaves the drawing to the bitmap. The default bitmap is
 * recognised by identity, so a copy of a default picture is default too.
 */
#include "skin_ui/picture/picture.h"

#include "ce/display/surface.h"
#include "skin_ui/picture/default_bitmap.h"

Picture::Picture()
    : bitmap(default_bitmap()) {}

Picture Picture::from_surface(std::unique_ptr<ce::Surface> surface) {
    Picture picture;
    // Read before the surface is moved away. A null surface gives empty corners and a new bitmap,
    // so the result is not a default picture.
    const Point size = surface ? Point{surface->width(), surface->height()} : Point{0, 0};
    picture.bitmap = BitmapRef(std::make_unique<Bitmap>(std::u16string(), std::move(surface)));
    picture.stretch_end = size;
    picture.source_end = size;
    return picture;
}

void Picture::draw(const SurfaceView& view, Point position, Point size, const RowOp& op) const {
    if (!bitmap) {
        return;
    }
    bitmap->draw(view, position, size, source_start, stretch_start, stretch_end, source_end, flag,
                 scale_shift, op);
}

bool Picture::is_default() const {
    return bitmap == default_bitmap();
}

bool operator==(const Picture& a, const Picture& b) {
    return a.source_start == b.source_start && a.stretch_start == b.stretch_start &&
           a.stretch_end == b.stretch_end && a.source_end == b.source_end && a.bitmap == b.bitmap &&
           a.scale_shift == b.scale_shift;
}
