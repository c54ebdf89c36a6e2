// A view that owns its memory surface: an off-screen RGB565 picture (a form behind a popup, a node
// cache, a transition's pictures). The pixels are made anew only when the size changes.
#pragma once

#include "platform/point.h"
#include "skin_ui/raster/surface_view.h"

#include <cstdint>
#include <memory>

namespace ce {
class Surface;
class MemorySurface;
} // namespace ce

class RowOp;

class RenderSurface : public SurfaceView {
public:
    // Empty: rectangle (0, 0, 0, 0), no surface.
    RenderSurface();
    // Empty, then recreate(size).
    explicit RenderSurface(Point size);
    ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // Width and height of the view's surface; (0, 0) without one.
    Point surface_size() const;

    // Makes a new surface of the size (contents unset). False, changing nothing, when the surface
    // already has that size, or when there is none and size is (0, 0). Inside an open clip scope
    // the process ends. When memory runs out the surface is left without pixels and this still
    // returns true.
    bool recreate(Point size);

    // Hands the owned surface to the caller; the view is left without a surface, right and
    // bottom 0. Inside an open clip scope the process ends.
    std::unique_ptr<ce::Surface> release();

    // Exchanges the view parts (rectangle, clip depth, view's surface), not the owned surfaces.
    void swap(RenderSurface& other);
    // Exchanges the view parts and the owned surfaces: the two surfaces change places whole.
    void swap_whole(RenderSurface& other);

    // The pixels of all render surfaces together (width x height summed), held at the int32
    // maximum when there are more.
    static std::int32_t total_pixels();

    // The whole surface blitted to position, clipped by the destination's rectangle.
    void blit_to(const SurfaceView& destination, Point position, const RowOp& op) const;
    // The whole surface stretched onto the rectangle at position with size, clipped by the
    // destination's rectangle.
    void stretch_to(const SurfaceView& destination, Point position, Point size,
                    const RowOp& op) const;

private:
    std::unique_ptr<ce::MemorySurface> owned_;
};
