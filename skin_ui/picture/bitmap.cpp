/*
 * Draws parts of a surface with a stretchable middle and can turn its pixels into a mask. draw
 * cuts the given corners to the bitmap before draw_nine_patch reads any pixel, while make_mask
 * rewrites the surface itself and so affects each later draw.
 */
#include "skin_ui/picture/bitmap.h"

#include "ce/display/surface.h"
#include "skin_ui/picture/nine_patch.h"
#include "skin_ui/raster/rgb565.h"

#include <algorithm>
#include <climits>

namespace {

// The largest scale shift drawn; the skin's shifts are 0 to 2.
constexpr std::uint32_t max_shift = 16;

int clamp(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

} // namespace

Bitmap::Bitmap(std::u16string name, std::unique_ptr<ce::Surface> surface)
    : name_(std::move(name))
    , surface_(std::move(surface)) {}

Bitmap::~Bitmap() = default;

Point Bitmap::size() const {
    if (!surface_) {
        return {0, 0};
    }
    return {surface_->width(), surface_->height()};
}

void Bitmap::draw(const SurfaceView& view, Point position, Point size, Point source_start,
                  Point stretch_start, Point stretch_end, Point source_end, std::uint8_t,
                  std::uint32_t shift, const RowOp& op) const {
    if (!surface_ || shift > max_shift) {
        return;
    }
    // Corners outside the bitmap would read outside its pixels: cut them to it, in order.
    const auto scaled = [shift](int side) {
        // Shifted in 64 bits and capped: a side of 40000 with shift 16 gives 2621440000, more than
        // an int holds.
        return static_cast<int>(
            std::min<long long>(static_cast<long long>(side) << shift, INT_MAX));
    };
    const int width = scaled(surface_->width());
    const int height = scaled(surface_->height());
    // Each cut relies on the one before, which leaves source start, stretch start, stretch end and
    // source end in ascending order. For a width of 50 and shift 2 the limit is 200, so a source
    // end at 250 becomes 200.
    source_start = {clamp(source_start.x, 0, width), clamp(source_start.y, 0, height)};
    source_end = {clamp(source_end.x, source_start.x, width),
                  clamp(source_end.y, source_start.y, height)};
    stretch_start = {clamp(stretch_start.x, source_start.x, source_end.x),
                     clamp(stretch_start.y, source_start.y, source_end.y)};
    stretch_end = {clamp(stretch_end.x, stretch_start.x, source_end.x),
                   clamp(stretch_end.y, stretch_start.y, source_end.y)};
    draw_nine_patch(view, position, size, *surface_, source_start, stretch_start, stretch_end,
                    source_end, shift, op);
}

void Bitmap::make_mask() {
    if (!surface_) {
        return;
    }
    for (int y = 0; y < surface_->height(); ++y) {
        std::uint16_t* row = surface_->row(y);
        for (int x = 0; x < surface_->width(); ++x) {
            if (row[x] != transparent_rgb565) {
                // The result has no blue bits, so it cannot turn into the key colour, and a second
                // run changes nothing.
                row[x] &= 0xF800 | drawn_mark;
            }
        }
    }
}

const std::u16string& Bitmap::name() const {
    return name_;
}
