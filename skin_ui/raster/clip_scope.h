// Narrows a view's clip rectangle to its intersection with a rectangle for as long as the scope
// lives; scopes nest.
#pragma once

#include "platform/point.h"
#include "skin_ui/raster/surface_view.h"

class ClipScope {
public:
    ClipScope(SurfaceView& view, Point position, Point size);
    // Restores the view's rectangle as it was when the scope began.
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    SurfaceView& view_;
    Point saved_top_left_;
    Point saved_bottom_right_;
};
