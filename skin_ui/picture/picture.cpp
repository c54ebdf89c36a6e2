#include "skin_ui/picture/picture.h"

#include "ce/display/surface.h"
#include "skin_ui/picture/default_bitmap.h"

#include <algorithm>
#include <climits>

Picture::Picture()
    : bitmap(default_bitmap()) {}

Picture Picture::from_surface(std::unique_ptr<ce::Surface> surface) {
    Picture picture;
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

void Picture::clamp_to_bitmap() {
    const Point size = bitmap ? bitmap->size() : Point{0, 0};
    const auto scaled = [this](int side) {
        return static_cast<int>(std::min<long long>(
            static_cast<long long>(side) << std::min(scale_shift, 31u), INT_MAX));
    };
    const int width = scaled(size.x);
    const int height = scaled(size.y);
    const auto clamp = [](int value, int low, int high) {
        return std::min(std::max(value, low), high);
    };
    source_start = {clamp(source_start.x, 0, width), clamp(source_start.y, 0, height)};
    source_end = {clamp(source_end.x, source_start.x, width),
                  clamp(source_end.y, source_start.y, height)};
    stretch_start = {clamp(stretch_start.x, source_start.x, source_end.x),
                     clamp(stretch_start.y, source_start.y, source_end.y)};
    stretch_end = {clamp(stretch_end.x, stretch_start.x, source_end.x),
                   clamp(stretch_end.y, stretch_start.y, source_end.y)};
}

bool Picture::is_default() const {
    return bitmap == default_bitmap();
}

bool operator==(const Picture& a, const Picture& b) {
    return a.source_start == b.source_start && a.stretch_start == b.stretch_start &&
           a.stretch_end == b.stretch_end && a.source_end == b.source_end && a.bitmap == b.bitmap &&
           a.scale_shift == b.scale_shift;
}
