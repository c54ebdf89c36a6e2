#include "skin_ui/motion/transition.h"

#include "ce/display/surface.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/clip_scope.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/key_row_op.h"
#include "skin_ui/raster/rgb565.h"

#include <algorithm>
#include <cstdint>

#include <utility>

namespace {

// Leaves the surface without pixels (0 x 0).
void empty(RenderSurface& surface) {
    surface.release();
}

// Whether the operation copies every pixel but the transparent colour as it is.
bool is_plain_key_copy(const RowOp& op) {
    if (const auto* alpha = dynamic_cast<const AlphaRowOp*>(&op)) {
        return &alpha->shared() == &alpha_table_entry(0);
    }
    return dynamic_cast<const KeyRowOp*>(&op) != nullptr ||
           dynamic_cast<const CopyRowOp*>(&op) != nullptr;
}

bool has_transparent_pixels(const RenderSurface& picture) {
    const ce::Surface* pixels = picture.surface();
    if (pixels == nullptr) {
        return false;
    }
    for (int y = 0; y < pixels->height(); ++y) {
        const std::uint16_t* row = pixels->row(y);
        if (std::find(row, row + pixels->width(), transparent_rgb565) != row + pixels->width()) {
            return true;
        }
    }
    return false;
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
    to_copies_plain_ = false;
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
    // Looked at once here rather than in every frame.
    to_copies_plain_ = is_plain_key_copy(*key_copy_) && !has_transparent_pixels(to_);
}

const RowOp& Transition::to_copy() const {
    return to_copies_plain_ ? plain_copy() : *key_copy_;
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

void Transition::draw_from_around(const SurfaceView& view, Point offset, Point covered_at,
                                  Point covered_size) const {
    if (!to_copies_plain_ || covered_size.x < 1 || covered_size.y < 1) {
        draw_from_plain(view, offset);
        return;
    }
    const Point covered_end = covered_at + covered_size;
    const Point end = offset + from_.surface_size();
    // Above, below, then left and right beside the covered rectangle.
    const Point bands[4][2] = {
        {offset, {end.x, covered_at.y}},
        {{offset.x, covered_end.y}, end},
        {{offset.x, covered_at.y}, {covered_at.x, covered_end.y}},
        {{covered_end.x, covered_at.y}, {end.x, covered_end.y}},
    };
    for (const auto& [top_left, bottom_right] : bands) {
        if (top_left.x >= bottom_right.x || top_left.y >= bottom_right.y) {
            continue;
        }
        SurfaceView band = view;
        ClipScope clip(band, top_left, bottom_right - top_left);
        from_.blit_to(band, offset, plain_copy());
    }
}
