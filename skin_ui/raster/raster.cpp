#include "skin_ui/raster/raster.h"

#include "ce/display/surface.h"
#include "skin_ui/raster/row_op.h"
#include "skin_ui/raster/span_op.h"
#include "skin_ui/raster/stepped_row_plan.h"

#include <algorithm>
#include <cstdint>

namespace {

// The clip cut to the surface.
ClipRect cut_to(const ClipRect& clip, const ce::Surface& surface) {
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, surface.width()),
            std::min(clip.bottom, surface.height())};
}

// The part of [position, position + size) inside [low, high) along one axis. Worked out in 64
// bits, so that a rectangle or clip at the ends of the int range cannot overflow.
struct AxisCut {
    int start = 0;
    // Pixels left; 0 or less when none are.
    std::int64_t length = 0;
    // Pixels cut off before start.
    std::int64_t skipped = 0;
};

AxisCut cut_axis(int position, int size, int low, int high) {
    const std::int64_t start = std::max<std::int64_t>(position, low);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{position} + size, high);
    return {static_cast<int>(start), end - start, start - position};
}

} // namespace

void fill_rect(ce::Surface* surface, int x, int y, int width, int height, const ClipRect& clip,
               const SpanOp& op) {
    if (surface == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const ClipRect cut = cut_to(clip, *surface);
    const AxisCut across = cut_axis(x, width, cut.left, cut.right);
    const AxisCut down = cut_axis(y, height, cut.top, cut.bottom);
    if (across.length <= 0 || down.length <= 0) {
        return;
    }
    const int x0 = across.start;
    const int y0 = down.start;
    const auto span = static_cast<int>(across.length);
    const auto rows = static_cast<int>(down.length);
    // Whole rows without padding lie end to end: one span covers them all.
    if (static_cast<long long>(span) * 2 == surface->pitch()) {
        std::uint16_t* first = surface->row(y0);
        op.apply(first, first + static_cast<std::ptrdiff_t>(span) * rows);
        return;
    }
    for (int row = y0; row < y0 + rows; ++row) {
        std::uint16_t* first = surface->row(row) + x0;
        op.apply(first, first + span);
    }
}

void blit(ce::Surface* destination, int x, int y, int width, int height, const ce::Surface* source,
          int source_x, int source_y, const ClipRect& clip, const RowOp& op) {
    if (destination == nullptr || source == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const ClipRect cut = cut_to(clip, *destination);
    // A part cut off at the clip's left or top moves the source with it.
    const AxisCut across = cut_axis(x, width, cut.left, cut.right);
    const AxisCut down = cut_axis(y, height, cut.top, cut.bottom);
    const std::int64_t from_x = std::max(source_x, 0) + across.skipped;
    const std::int64_t from_y = std::max(source_y, 0) + down.skipped;
    const std::int64_t columns = std::min(across.length, source->width() - from_x);
    const std::int64_t rows = std::min(down.length, source->height() - from_y);
    if (columns <= 0 || rows <= 0) {
        return;
    }
    x = across.start;
    y = down.start;
    source_x = static_cast<int>(from_x);
    source_y = static_cast<int>(from_y);
    width = static_cast<int>(columns);
    height = static_cast<int>(rows);
    // Whole rows without padding in both surfaces lie end to end: an operation that does not look
    // at where its source lies takes them as one row.
    const long long row_bytes = static_cast<long long>(width) * 2;
    if (row_bytes == destination->pitch() && row_bytes == source->pitch() &&
        !op.reads_source_position()) {
        std::uint16_t* first = destination->row(y);
        op.copy_row(first, first + static_cast<std::ptrdiff_t>(width) * height,
                    source->row(source_y), source_y, 0);
        return;
    }
    for (int k = 0; k < height; ++k) {
        std::uint16_t* first = destination->row(y + k) + x;
        op.copy_row(first, first + width, source->row(source_y + k) + source_x, source_y + k,
                    source_x);
    }
}

void stretch_blit(ce::Surface* destination, int x, int y, int width, int height,
                  const ce::Surface* source, int source_x, int source_y, int source_width,
                  int source_height, const ClipRect& clip, const RowOp& op) {
    if (destination == nullptr || source == nullptr || width < 1 || height < 1) {
        return;
    }
    // An empty source rectangle has no pixel to sample: its column or row could lie just past
    // the source.
    if (source_x < 0 || source_y < 0 || source_width < 1 || source_height < 1 ||
        source_x > source->width() - source_width || source_y > source->height() - source_height) {
        return;
    }
    // 22.10 fixed point reaches 2^21 source pixels; a source rectangle beyond cannot be stepped
    // through.
    constexpr int fixed_point_reach = 1 << 21;
    if (source_x + source_width >= fixed_point_reach ||
        source_y + source_height >= fixed_point_reach) {
        return;
    }
    const auto step_x = static_cast<std::int32_t>(std::int64_t{source_width} * 1024 / width);
    const auto step_y = static_cast<std::int32_t>(std::int64_t{source_height} * 1024 / height);
    // The clip is meant to lie inside the destination already; cutting it keeps a careless one
    // from reaching outside. A part cut off at its left or top advances the source position.
    const ClipRect cut = cut_to(clip, *destination);
    const AxisCut across = cut_axis(x, width, cut.left, cut.right);
    const AxisCut down = cut_axis(y, height, cut.top, cut.bottom);
    if (across.length <= 0 || down.length <= 0) {
        return;
    }
    // What is left lies within the source rectangle, so the positions fit 22.10 fixed point.
    const std::int64_t start_x = std::int64_t{source_x} * 1024 + step_x * across.skipped;
    const std::int64_t start_y = std::int64_t{source_y} * 1024 + step_y * down.skipped;
    x = across.start;
    y = down.start;
    width = static_cast<int>(across.length);
    height = static_cast<int>(down.length);
    const auto position_x = static_cast<std::int32_t>(start_x);
    auto position_y = static_cast<std::int32_t>(start_y);
    if (height == 1) {
        const int source_row = position_y >> 10;
        std::uint16_t* first = destination->row(y) + x;
        op.copy_row_stepped(first, first + width, source->row(source_row), position_x, step_x,
                            source_row);
        return;
    }
    // Every row steps through the same source columns: what the loops can work out once for
    // them, they do. Rows that repeat a source row go together, a few at a time.
    SteppedRowPlan plan(position_x, step_x, width);
    constexpr int held_rows = 8;
    std::uint16_t* held[held_rows];
    int held_count = 0;
    int held_source_row = 0;
    const auto draw_held = [&] {
        op.copy_rows_planned(held, held_count, source->row(held_source_row), plan, held_source_row);
        held_count = 0;
    };
    for (int row = y; row < y + height; ++row) {
        const int source_row = position_y >> 10;
        if (held_count == held_rows || (held_count > 0 && source_row != held_source_row)) {
            draw_held();
        }
        held[held_count++] = destination->row(row) + x;
        held_source_row = source_row;
        position_y += step_y;
    }
    draw_held();
}
