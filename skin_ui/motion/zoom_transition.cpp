#include "skin_ui/motion/zoom_transition.h"

#include "skin_ui/motion/scale_point.h"

ZoomTransition::ZoomTransition(Point point)
    : Transition(1.0)
    , point_(point) {}

std::unique_ptr<Transition> ZoomTransition::clone() const {
    return std::make_unique<ZoomTransition>(point_);
}

void ZoomTransition::draw(SurfaceView view, Point offset) {
    const Point whole = to_size();
    const double s = progress_ * progress_;
    const Point size = scale_point(whole, s);
    const Point half = scale_point(whole, 0.5);
    // The centre moves from the point to the middle as the picture grows.
    const Point shift = scale_point(point_ - half, 1.0 - s);
    const Point position = half + offset + shift - scale_point(size, 0.5);
    draw_from_around(view, offset, position, size);
    to_.stretch_to(view, position, size, to_copy());
}
