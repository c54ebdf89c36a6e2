#include "skin_ui/motion/scale_transition.h"

#include "skin_ui/motion/scale_point.h"

ScaleTransition::ScaleTransition()
    : ScaleTransition(1.0) {}

ScaleTransition::ScaleTransition(double speed)
    : Transition(speed) {}

std::unique_ptr<Transition> ScaleTransition::clone() const {
    return std::make_unique<ScaleTransition>();
}

double ScaleTransition::factor(double p) const {
    return p * p;
}

void ScaleTransition::draw(SurfaceView view, Point offset) {
    const Point whole = to_size();
    const Point size = scale_point(whole, factor(progress_));
    const Point position = scale_point(whole - size, 0.5) + offset;
    draw_from_around(view, offset, position, size);
    to_.stretch_to(view, position, size, to_copy());
}
