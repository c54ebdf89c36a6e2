// The drawing plan of a picture along one axis: where the head, the repeated stretch zone and the
// tail go, and which part of each survives the clip. Integer arithmetic only; drawing does no
// allocation.
#pragma once

#include "platform/point.h"

#include <cstdint>

namespace ce {
class Surface;
}

class RowOp;
class SurfaceView;

struct AxisPlan {
    int start = 0;  // first destination pixel
    int length = 0; // destination pixels covered
    int head_source = 0;
    int head_length = 0;
    int middle_length = 0;
    int tail_source = 0;
    int tail_length = 0;
    int phase = 0; // the first middle pixel is stretch start + phase
};

// Destination start p and length n (n >= 1), the picture's source start a, stretch start b,
// stretch end c and source end d (a <= b <= c <= d), the clip [l, r) with the destination
// overlapping it. When the picture does not fit (head + tail >= n) head and tail are shortened so
// that exactly one middle pixel remains. A zone of length 0 has nothing to repeat: its middle
// pixels keep their place but are left undrawn.
AxisPlan plan_axis(int p, int n, int a, int b, int c, int d, int l, int r);

// Draws the picture's part of the surface (corners in scaled units, already cut to the surface)
// onto the rectangle at position with size, clipped by the view and the view's surface: per
// destination row one row-operation call for each of head, middle and tail, or one plain row copy
// when the picture is drawn unscaled at its own size.
void draw_nine_patch(const SurfaceView& view, Point position, Point size, const ce::Surface& source,
                     Point source_start, Point stretch_start, Point stretch_end, Point source_end,
                     std::uint32_t shift, const RowOp& op);
