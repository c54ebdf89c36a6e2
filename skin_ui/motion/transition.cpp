#include "skin_ui/motion/transition.h"

#include "ce/display/surface.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/copy_row_op.h"

#include <utility>

namespace {

// Leaves the surface without pixels (0 x 0).
void empty(RenderSurface& surface) {
    surface.release();
}

} // namespace

const RowOp& plain_copy() {
    static const CopyRowOp copy;
    return copy;
}

Transition::Transition(double speed)
    : speed_(speed)
    , key_copy_(std::make_unique<AlphaRowOp>(0)) {}

Transition::~Transition() = default;

void Transition::set_key_copy(std::unique_ptr<RowOp> op) {
    key_copy_ = std::move(op);
}

void Transition::start(RenderSurface* from, int direction, RenderSurface* to) {
    empty(from_);
    empty(to_);
    if (from != nullptr) {
        from_.swap_whole(*from);
    }
    if (to != nullptr) {
        to_.swap_whole(*to);
    }
    direction_ = direction;
    progress_ = direction < 1 ? 1.0 : 0.0;
}

void Transition::step(double dt) {
    const int was = direction_;
    progress_ += speed_ * 5.0 * direction_ * dt;
    if (was > 0 && progress_ >= 1.0) {
        progress_ = 1.0;
        direction_ = 0;
    } else if (was < 0 && progress_ <= 0.0) {
        progress_ = 0.0;
        direction_ = 0;
    }
    if (direction_ == 0) {
        empty(from_);
        empty(to_);
    }
}

void Transition::draw_from_plain(const SurfaceView& view, Point offset) const {
    from_.blit_to(view, offset, plain_copy());
}
