/*
 * Holds a clip rectangle beside a surface pointer and hands both to fill_rect on every fill. Only
 * set_rect cuts the rectangle to the surface; the constructors and set_corners store the corners
 * they are given.
 */
#include "skin_ui/raster/surface_view.h"

#include "ce/display/surface.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/raster/solid_fill_op.h"

#include <utility>

SurfaceView::SurfaceView(ce::Surface* surface, Point top_left, Point bottom_right)
    : left_(top_left.x)
    , top_(top_left.y)
    , right_(bottom_right.x)
    , bottom_(bottom_right.y)
    , surface_(surface) {}

SurfaceView::SurfaceView(ce::Surface& surface)
    : SurfaceView(&surface, {0, 0}, {surface.width(), surface.height()}) {}

void SurfaceView::set_rect(Point top_left, Point bottom_right) {
    if (surface_ == nullptr) {
        return;
    }
    // On a 100 by 50 surface, (90, 10)-(120, 40) becomes (90, 10)-(100, 40).
    const Point a = point_max(top_left, {0, 0});
    const Point b = point_min(bottom_right, {surface_->width(), surface_->height()});
    if (a.x < b.x && a.y < b.y) {
        set_corners(a, b);
    } else {
        // The top-left is raised to 0 but not held to the far edges, so (120, 10)-(130, 20) on
        // that surface leaves an empty rectangle at (120, 10), outside it.
        set_corners(a, a);
    }
}

void SurfaceView::fill(Point position, Point size, const SpanOp& op) const {
    fill_rect(surface_, position.x, position.y, size.x, size.y, clip(), op);
}

void SurfaceView::set_corners(Point top_left, Point bottom_right) {
    left_ = top_left.x;
    top_ = top_left.y;
    right_ = bottom_right.x;
    bottom_ = bottom_right.y;
}

// The clip depth moves with its rectangle and surface, so each view keeps a matching set.
void SurfaceView::swap_view(SurfaceView& other) {
    std::swap(left_, other.left_);
    std::swap(top_, other.top_);
    std::swap(right_, other.right_);
    std::swap(bottom_, other.bottom_);
    std::swap(clip_depth_, other.clip_depth_);
    std::swap(surface_, other.surface_);
}

void fill_rgba(const SurfaceView& view, Point position, Point size, std::uint8_t red,
               std::uint8_t green, std::uint8_t blue, std::uint8_t) {
    view.fill(position, size, SolidFillOp(rgb565(red, green, blue)));
}
