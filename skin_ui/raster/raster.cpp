#include "skin_ui/raster/raster.h"

#include "ce/display/surface.h"
#include "skin_ui/raster/row_op.h"
#include "skin_ui/raster/span_op.h"

#include <algorithm>
#include <cstdint>

namespace {

// The clip cut to the surface.
ClipRect cut_to(const ClipRect& clip, const ce::Surface& surface) {
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, surface.width()),
            std::min(clip.bottom, surface.height())};
}

} // namespace

void fill_rect(ce::Surface* surface, int x, int y, int width, int height, const ClipRect& clip,
               const SpanOp& op) {
    if (surface == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const ClipRect cut = cut_to(clip, *surface);
    const int x0 = std::max(x, cut.left);
    const int span = std::min(cut.right - x0, x < cut.left ? width - (cut.left - x) : width);
    const int y0 = std::max(y, cut.top);
    const int rows = std::min(cut.bottom - y0, y < cut.top ? height - (cut.top - y) : height);
    if (span <= 0 || rows <= 0) {
        return;
    }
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
    source_x = std::max(source_x, 0);
    source_y = std::max(source_y, 0);
    if (x < cut.left) {
        width -= cut.left - x;
        source_x += cut.left - x;
        x = cut.left;
    }
    if (y < cut.top) {
        height -= cut.top - y;
        source_y += cut.top - y;
        y = cut.top;
    }
    width = std::min(width, cut.right - x);
    height = std::min(height, cut.bottom - y);
    width = std::min(width, source->width() - source_x);
    height = std::min(height, source->height() - source_y);
    if (width <= 0 || height <= 0) {
        return;
    }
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
    const std::int32_t step_x =
        static_cast<std::int32_t>(std::int64_t{source_width} * 1024 / width);
    const std::int32_t step_y =
        static_cast<std::int32_t>(std::int64_t{source_height} * 1024 / height);
    std::int64_t start_x = std::int64_t{source_x} * 1024;
    std::int64_t start_y = std::int64_t{source_y} * 1024;
    // The clip is meant to lie inside the destination already; cutting it keeps a careless one
    // from reaching outside.
    const ClipRect cut = cut_to(clip, *destination);
    if (x < cut.left) {
        const int skipped = cut.left - x;
        width -= skipped;
        start_x += std::int64_t{step_x} * skipped;
        x = cut.left;
    }
    if (y < cut.top) {
        const int skipped = cut.top - y;
        height -= skipped;
        start_y += std::int64_t{step_y} * skipped;
        y = cut.top;
    }
    width = std::min(width, cut.right - x);
    height = std::min(height, cut.bottom - y);
    if (width <= 0 || height <= 0) {
        return;
    }
    const auto position_x = static_cast<std::int32_t>(start_x);
    auto position_y = static_cast<std::int32_t>(start_y);
    for (int row = y; row < y + height; ++row) {
        const int source_row = position_y >> 10;
        std::uint16_t* first = destination->row(row) + x;
        op.copy_row_stepped(first, first + width, source->row(source_row), position_x, step_x,
                            source_row);
        position_y += step_y;
    }
}
