// The three clipped raster loops. The clip is in destination pixels and is cut to the
// destination; a null destination or source draws nothing. The operation runs once per row.
#pragma once

#include "skin_ui/raster/clip_rect.h"

namespace ce {
class Surface;
}

class RowOp;
class SpanOp;

// The span operation over the rectangle (x, y, width, height) cut by the clip.
void fill_rect(ce::Surface* surface, int x, int y, int width, int height, const ClipRect& clip,
               const SpanOp& op);

// The source rectangle at (source_x, source_y) combined one to one into the destination at
// (x, y). A part cut off at the clip's left or top moves the source with it; a negative source
// position is raised to 0 without moving the destination.
void blit(ce::Surface* destination, int x, int y, int width, int height, const ce::Surface* source,
          int source_x, int source_y, const ClipRect& clip, const RowOp& op);

// The source rectangle stretched onto the destination rectangle by nearest-pixel sampling in
// 22.10 fixed point. Nothing when the source rectangle is empty, negative or reaches past the
// source. Callers pass a view's rectangle or the destination's full size as the clip; it is cut to
// the destination all the same.
void stretch_blit(ce::Surface* destination, int x, int y, int width, int height,
                  const ce::Surface* source, int source_x, int source_y, int source_width,
                  int source_height, const ClipRect& clip, const RowOp& op);
