// The target of every draw operation: a clip rectangle on a kit surface that the view does not
// own. A view without a surface draws nothing.
#pragma once

#include "platform/point.h"
#include "skin_ui/raster/clip_rect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ce {
class Surface;
}

class SpanOp;

// Component-wise maximum and minimum of two points.
inline Point point_max(Point a, Point b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
inline Point point_min(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

// The bottom-right corner of the rectangle at position with size, each coordinate held to the
// int range: a rectangle reaching past it ends at its edge instead of wrapping round.
inline Point rect_end(Point position, Point size) {
    const auto end = [](int start, int length) {
        const long long sum = static_cast<long long>(start) + length;
        return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    };
    return {end(position.x, size.x), end(position.y, size.y)};
}

class SurfaceView {
public:
    // No surface, the empty rectangle (0, 0, 0, 0).
    SurfaceView() = default;
    // The rectangle as given, clip depth 0.
    SurfaceView(ce::Surface* surface, Point top_left, Point bottom_right);
    // A view over the whole surface: (0, 0, width, height).
    explicit SurfaceView(ce::Surface& surface);

    ce::Surface* surface() const { return surface_; }
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    Point top_left() const { return {left_, top_}; }
    Point bottom_right() const { return {right_, bottom_}; }
    ClipRect clip() const { return {left_, top_, right_, bottom_}; }
    // The number of ClipScopes open on this view.
    int clip_depth() const { return clip_depth_; }

    // The rectangle (a, b) cut to the surface; the empty rectangle at the cut top-left when nothing
    // is left. Nothing happens without a surface.
    void set_rect(Point top_left, Point bottom_right);

    // Applies the span operation to the rectangle at position with size, cut by the clip.
    void fill(Point position, Point size, const SpanOp& op) const;

protected:
    void set_surface(ce::Surface* surface) { surface_ = surface; }
    void set_corners(Point top_left, Point bottom_right);
    void swap_view(SurfaceView& other);

private:
    friend class ClipScope;

    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    int clip_depth_ = 0;
    ce::Surface* surface_ = nullptr;
};

// Fills the rectangle with the colour's high bits; alpha is ignored.
void fill_rgba(const SurfaceView& view, Point position, Point size, std::uint8_t red,
               std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
