// Where a contact's picture goes in the box it is shown in: the size it is scaled to (the
// thumbnail) and the thumbnail's top-left corner in the box. A picture smaller than the box on both
// sides keeps its size and is centred. Any other is scaled: a wide one to the box's height, centred
// across and cropped equally either side; a tall one to the box's width, top-aligned and cut at the
// bottom. A scaled thumbnail can still leave part of a box of another shape uncovered.
#pragma once

#include <cstdint>
#include <optional>

struct PhotoFit {
    // The thumbnail's size and its corner in the box. A wide picture's thumbnail reaches past the
    // box; the sides can be far larger than any surface (a picture 10000 pixels wide and 1 high),
    // so they are kept in 64 bits and only the part inside the box is ever drawn.
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend bool operator==(const PhotoFit&, const PhotoFit&) = default;
};

// The largest thumbnail side: beyond it a corner could not be given to the drawing calls, whose
// rectangles hold 32-bit coordinates.
inline constexpr std::int64_t max_photo_side = std::int64_t{1} << 30;

// The fit of a picture of image_width x image_height in a box of box_width x box_height. Nothing
// for a picture or box with a side below 1, nor for a thumbnail that comes out with a side of 0 or
// one beyond max_photo_side.
std::optional<PhotoFit> fit_photo(std::int64_t image_width, std::int64_t image_height,
                                  int box_width, int box_height);
