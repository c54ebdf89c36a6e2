// A picture: a rectangle of a shared 16-bit bitmap with a stretch zone. Drawn at any size it keeps
// the part before the zone (head) and the part after it (tail) at their size and repeats the zone
// between them, in both directions. A picture is a small value; copies share the bitmap.
//
// Coordinates are in the screen's scaled units: bitmap pixels multiplied by 2^scale_shift.
#pragma once

#include "platform/point.h"
#include "skin_ui/picture/bitmap.h"

#include <cstdint>
#include <memory>

namespace ce {
class Surface;
}

class RowOp;
class SurfaceView;

class Picture {
public:
    // All corners (0, 0), shift 0, flag 0, the shared default bitmap.
    Picture();

    // A picture of the whole surface, which is also its stretch zone, in a new unnamed bitmap that
    // owns the surface.
    static Picture from_surface(std::unique_ptr<ce::Surface> surface);

    // Draws the picture onto the rectangle at position with size, clipped by the view. Corners
    // outside the bitmap (a skin file may give any) are cut to it by Bitmap::draw.
    void draw(const SurfaceView& view, Point position, Point size, const RowOp& op) const;

    // Whether the picture has no bitmap of its own (refers to the shared default bitmap).
    bool is_default() const;

    // The corners, the bitmap (same object) and the shift; the flag is not compared.
    friend bool operator==(const Picture& a, const Picture& b);

    Point source_start;
    Point stretch_start;
    Point stretch_end; // exclusive
    Point source_end;  // exclusive
    BitmapRef bitmap;
    std::uint32_t scale_shift = 0;
    std::uint8_t flag = 0;
};
