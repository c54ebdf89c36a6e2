/*
 * Narrows a view's corners and later restores the saved ones, so nested scopes must end innermost
 * first; the raised clip_depth_ makes RenderSurface refuse to resize.
 */
#include "skin_ui/raster/clip_scope.h"

ClipScope::ClipScope(SurfaceView& view, Point position, Point size)
    : view_(view)
    , saved_top_left_(view.top_left())
    , saved_bottom_right_(view.bottom_right()) {
    ++view_.clip_depth_;
    view_.set_rect(point_max(saved_top_left_, position),
                   point_min(saved_bottom_right_, rect_end(position, size)));
}

ClipScope::~ClipScope() {
    view_.set_rect(saved_top_left_, saved_bottom_right_);
    --view_.clip_depth_;
}
