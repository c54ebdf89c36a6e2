/*
 * Keeps an off-screen surface in owned_ while the base view holds a plain pointer to it for
 * drawing and blitting. Making or releasing a surface updates both, and ends the process while a
 * clip scope is open, since that scope would later restore corners saved for the old surface.
 * These steps also adjust all_pixels, the total shared by all instances; the swaps leave it alone
 * because no pixels come or go.
 */
#include "skin_ui/raster/render_surface.h"

#include "ce/display/memory_surface.h"
#include "platform/fatal_error.h"
#include "skin_ui/raster/raster.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The pixels of every render surface together; the frame-time overlay shows it. Touched on the
// UI thread only. Kept in 64 bits: one large surface alone may hold more pixels than an int32.
std::int64_t all_pixels = 0;

std::int64_t pixels_of(const ce::Surface* surface) {
    return surface == nullptr ? 0 : std::int64_t{surface->width()} * surface->height();
}

} // namespace

RenderSurface::RenderSurface() = default;

RenderSurface::RenderSurface(Point size) {
    recreate(size);
}

RenderSurface::~RenderSurface() {
    all_pixels -= pixels_of(surface());
}

Point RenderSurface::surface_size() const {
    const ce::Surface* view_surface = surface();
    if (view_surface == nullptr) {
        return {0, 0};
    }
    return {view_surface->width(), view_surface->height()};
}

bool RenderSurface::recreate(Point size) {
    if (owned_ == nullptr ? size == Point{0, 0}
                          : owned_->width() == size.x && owned_->height() == size.y) {
        return false;
    }
    all_pixels -= pixels_of(owned_.get());
    if (clip_depth() != 0) {
        fatal_error(u"RenderSurface::recreate", u"Clip is in effect, cannot resize");
    }
    // Freed before the new surface is made, so that both pixel buffers are never held at once.
    owned_.reset();
    owned_ = ce::create_memory_surface(size.x, size.y);
    set_surface(owned_.get());
    set_corners({0, 0}, size);
    // Counted from the surface actually obtained, not from size, so a null result adds nothing.
    all_pixels += pixels_of(owned_.get());
    return true;
}

std::unique_ptr<ce::Surface> RenderSurface::release() {
    all_pixels -= pixels_of(owned_.get());
    if (clip_depth() != 0) {
        // The same broken invariant as a resize, reported as one.
        fatal_error(u"RenderSurface::recreate", u"Clip is in effect, cannot resize");
    }
    set_surface(nullptr);
    // The top left corner stays; owned_ is null after the move, so a later recreate with the same
    // size makes a new surface.
    set_corners(top_left(), {0, 0});
    return std::move(owned_);
}

void RenderSurface::swap(RenderSurface& other) {
    swap_view(other);
}

void RenderSurface::swap_whole(RenderSurface& other) {
    swap_view(other);
    std::swap(owned_, other.owned_);
}

std::int32_t RenderSurface::total_pixels() {
    // Capped before narrowing: 50000 x 50000 is 2500000000 pixels, reported as 2147483647.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(all_pixels, std::numeric_limits<std::int32_t>::max()));
}

void RenderSurface::blit_to(const SurfaceView& destination, Point position, const RowOp& op) const {
    const ce::Surface* source = surface();
    if (source == nullptr) {
        return;
    }
    blit(destination.surface(), position.x, position.y, source->width(), source->height(), source,
         0, 0, destination.clip(), op);
}

void RenderSurface::stretch_to(const SurfaceView& destination, Point position, Point size,
                               const RowOp& op) const {
    const ce::Surface* source = surface();
    if (source == nullptr) {
        return;
    }
    // Source columns advance by width x 1024 / size.x: 100 columns onto 200 step by 512, so each
    // is drawn twice.
    stretch_blit(destination.surface(), position.x, position.y, size.x, size.y, source, 0, 0,
                 source->width(), source->height(), destination.clip(), op);
}
