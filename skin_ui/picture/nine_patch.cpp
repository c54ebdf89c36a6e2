/*
 * Splits a picture into head, repeated middle and tail on each axis and paints it one destination
 * row at a time. The view, the target surface and the destination are first cut to one clip
 * rectangle; since an empty one returns early, plan_axis gets the overlap it requires. The plan
 * down the picture picks a source row for each destination row, while the plan across is shared by
 * all rows and gives the spans within them. Corners stay in scaled units: rows are shifted down
 * here, columns go to the row operation together with the shift.
 */
#include "skin_ui/picture/nine_patch.h"

#include "ce/display/surface.h"
#include "skin_ui/raster/clip_rect.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/row_op.h"
#include "skin_ui/raster/surface_view.h"

#include <algorithm>

// Lays the parts out for the whole length n first and only then trims them to the clip, so that
// clipping never changes which source pixel a destination pixel shows. After each trim head,
// middle and tail still add up to the length.
AxisPlan plan_axis(int p, int n, int a, int b, int c, int d, int l, int r) {
    AxisPlan plan;
    const int head = b - a;
    const int tail = d - c;
    const int zone = c - b;
    plan.start = p;
    plan.length = n;
    plan.head_source = a;
    if (head + tail < n) {
        plan.head_length = head;
        plan.tail_source = c;
        plan.tail_length = tail;
    } else if (zone > 0) {
        // Too short for head and tail: both give way so that one pixel of the zone remains.
        const int half = n / 2;
        const int m = (n - 1) / 2 + (head < half ? half - head : 0);
        plan.tail_length = std::min(tail, m);
        // A shortened tail loses its inner pixels and keeps the picture's outer edge; a shortened
        // head does the same by keeping its source start.
        plan.tail_source = d - plan.tail_length;
        plan.head_length = std::min(head, half) + (tail < m ? m - tail : 0);
    } else {
        // Without a zone there is no middle pixel to keep: head and tail share the length.
        plan.head_length = std::min(head, n - std::min(tail, n / 2));
        plan.tail_length = std::min(tail, n - plan.head_length);
        plan.tail_source = d - plan.tail_length;
    }
    plan.middle_length = n - plan.head_length - plan.tail_length;

    // The left cut uses up the head, then the middle, then the tail, moving the source of the part
    // it ends in.
    if (p < l) {
        const int skip = l - p;
        plan.start = l;
        if (skip < plan.head_length) {
            plan.head_length -= skip;
            plan.head_source += skip;
        } else {
            int k = skip - plan.head_length;
            plan.head_length = 0;
            if (k < plan.middle_length) {
                plan.middle_length -= k;
                // The repeats stay anchored to the unclipped start of the middle. With head 4, a
                // zone of 2 and 9 pixels skipped, k is 5 and the phase 1.
                plan.phase = zone > 0 ? k % zone : 0;
            } else {
                k -= plan.middle_length;
                plan.middle_length = 0;
                if (k >= plan.tail_length) {
                    plan.tail_length = 0;
                } else {
                    plan.tail_source += k;
                    plan.tail_length -= k;
                }
            }
        }
        plan.length = n - skip;
    }
    // In 64 bits: a destination may reach past the int range, the clip never does.
    const long long end = static_cast<long long>(plan.start) + plan.length;
    if (end > r) {
        int over = static_cast<int>(end - r);
        plan.length = r - plan.start;
        // The right cut takes from the tail first and the head last. Sources and phase stay as
        // they are, because no part's left end moves.
        for (int* part : {&plan.tail_length, &plan.middle_length, &plan.head_length}) {
            const int taken = std::min(over, *part);
            *part -= taken;
            over -= taken;
        }
    }
    return plan;
}

void draw_nine_patch(const SurfaceView& view, Point position, Point size, const ce::Surface& source,
                     Point source_start, Point stretch_start, Point stretch_end, Point source_end,
                     std::uint32_t shift, const RowOp& op) {
    ce::Surface* target = view.surface();
    if (target == nullptr) {
        return;
    }
    // The view's rectangle is cut to its surface too: a view may be made with any rectangle.
    const Point top_left = point_max(point_max(view.top_left(), position), Point{0, 0});
    const Point bottom_right = point_min(point_min(view.bottom_right(), rect_end(position, size)),
                                         Point{target->width(), target->height()});
    if (top_left.x >= bottom_right.x || top_left.y >= bottom_right.y) {
        return;
    }
    // Drawn unscaled at its own size, a picture with a zone on both axes maps each pixel to its
    // own source pixel: its rows are plain row copies, and whole rows may go as one.
    const bool own_size = size.x == source_end.x - source_start.x &&
                          size.y == source_end.y - source_start.y &&
                          stretch_end.x > stretch_start.x && stretch_end.y > stretch_start.y;
    // Only with shift 0 are the corners plain bitmap pixels, as the row copy needs them.
    if (shift == 0 && own_size) {
        blit(target, position.x, position.y, size.x, size.y, &source, source_start.x,
             source_start.y, ClipRect{top_left.x, top_left.y, bottom_right.x, bottom_right.y}, op);
        return;
    }
    const AxisPlan across = plan_axis(position.x, size.x, source_start.x, stretch_start.x,
                                      stretch_end.x, source_end.x, top_left.x, bottom_right.x);
    const AxisPlan down = plan_axis(position.y, size.y, source_start.y, stretch_start.y,
                                    stretch_end.y, source_end.y, top_left.y, bottom_right.y);
    const int step = static_cast<int>(shift);
    const bool zone_across = stretch_end.x > stretch_start.x;
    int y = down.start;
    // Draws one destination row and steps y, which lives outside the lambda; the loops below must
    // therefore run in the order head, middle, tail.
    const auto draw_row = [&](int coordinate) {
        // Neighbouring scaled rows can share a bitmap row: with shift 1, coordinates 6 and 7 both
        // read row 3.
        const int source_row = coordinate >> step;
        const std::uint16_t* pixels = source.row(source_row);
        std::uint16_t* destination = target->row(y) + across.start;
        if (across.head_length > 0) {
            op.copy_row_shifted(destination, pixels, across.head_source, across.head_length, step,
                                source_row);
        }
        destination += across.head_length;
        if (across.middle_length > 0 && zone_across) {
            op.copy_row_wrapped(destination, pixels, stretch_start.x + across.phase,
                                across.middle_length, step, stretch_start.x, stretch_end.x,
                                source_row);
        }
        // Advanced even when the middle was not drawn, so that the tail lands in its place.
        destination += across.middle_length;
        if (across.tail_length > 0) {
            op.copy_row_shifted(destination, pixels, across.tail_source, across.tail_length, step,
                                source_row);
        }
        ++y;
    };
    for (int i = 0; i < down.head_length; ++i) {
        draw_row(down.head_source + i);
    }
    if (stretch_end.y > stretch_start.y) {
        // Starts at the phase left by the clip and wraps at the exclusive zone end: a zone of 4 to
        // 6 with phase 1 gives rows 5, 4, 5, 4.
        int j = stretch_start.y + down.phase;
        for (int i = 0; i < down.middle_length; ++i) {
            draw_row(j);
            j = j + 1 == stretch_end.y ? stretch_start.y : j + 1;
        }
    } else {
        // Rows of a middle without a zone keep their old pixels; y still has to pass them before
        // the tail.
        y += down.middle_length;
    }
    for (int i = 0; i < down.tail_length; ++i) {
        draw_row(down.tail_source + i);
    }
}
