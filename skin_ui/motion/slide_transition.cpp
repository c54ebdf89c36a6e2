#include "skin_ui/motion/slide_transition.h"

#include "skin_ui/raster/clip_scope.h"

SlideTransition::SlideTransition(Side side)
    : Transition(1.0)
    , side_(side) {}

std::unique_ptr<Transition> SlideTransition::clone() const {
    return std::make_unique<SlideTransition>(side_);
}

void SlideTransition::draw(SurfaceView view, Point offset) {
    const Point size = to_size();
    const double rest = 1.0 - progress_;
    // Where the "to" picture stands, and where the "from" picture stands beside it.
    Point to_at;
    Point from_at;
    switch (side_) {
    case right:
        to_at = {static_cast<int>(rest * size.x), 0};
        from_at = {to_at.x - size.x, 0};
        break;
    case bottom:
        to_at = {0, static_cast<int>(rest * size.y)};
        from_at = {0, to_at.y - size.y};
        break;
    case left:
        to_at = {static_cast<int>(rest * -size.x), 0};
        from_at = {to_at.x + size.x, 0};
        break;
    case top:
        to_at = {0, static_cast<int>(rest * -size.y)};
        from_at = {0, to_at.y + size.y};
        break;
    }
    ClipScope clip(view, offset, size);
    from_.blit_to(view, offset + from_at, plain_copy());
    to_.blit_to(view, offset + to_at, to_copy());
}
