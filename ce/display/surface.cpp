/*
 * Base construction of a surface: the pitch follows from the width, and the pixels are the
 * caller's pointer, not a copy.
 */
#include "ce/display/surface.h"

namespace ce {

Surface::Surface(int width, int height, std::uint16_t* pixels, bool owns_pixels)
    : width_(width)
    , height_(height)
    , pitch_(surface_pitch(width))
    , pixels_(pixels)
    , owns_pixels_(owns_pixels) {}

} // namespace ce
