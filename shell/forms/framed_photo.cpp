#include "shell/forms/framed_photo.h"

#include "ce/display/surface.h"
#include "skin_ui/raster/blend_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/key_row_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/render_surface.h"

Picture framed_photo(const Picture& photo, const Picture& frame) {
    if (photo.is_default()) {
        return frame;
    }
    const int width = frame.source_end.x - frame.source_start.x;
    const int height = frame.source_end.y - frame.source_start.y;
    const ce::Surface* source = photo.bitmap->surface();
    if (width < 1 || height < 1 || source == nullptr) {
        return frame;
    }
    RenderSurface composed({width, height});
    if (composed.surface() == nullptr) {
        return frame;
    }
    // A photo smaller than its box leaves transparent pixels round it: the frame's own art shows
    // there, not the key colour.
    frame.draw(composed, {0, 0}, {width, height}, CopyRowOp());
    stretch_blit(composed.surface(), 0, 0, width, height, source, 0, 0, source->width(),
                 source->height(), composed.clip(), KeyRowOp());
    frame.draw(composed, {0, 0}, {width, height}, BlendRowOp(0));
    return Picture::from_surface(composed.release());
}

int photo_box_side(const Picture& frame, int shift) {
    // The frame's corners are in scaled units already: its width in bitmap pixels is scaled once.
    return ((frame.source_end.x - frame.source_start.x) >> frame.scale_shift) << shift;
}
