// Lays a contact frame over a photo: key-coloured frame pixels stay the key colour (transparent),
// the frame's marked pixels are its window and let the photo show through, marked as drawn, and
// every other frame pixel replaces the photo. A photo pixel in the key colour (the margin around
// a photo smaller than its box) stays the key colour in the window too: marking it would turn
// the transparent margin into a drawn magenta one.
#pragma once

#include "skin_ui/raster/pixel_lanes.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/raster/rule_row_op.h"

class PhotoFrameRowOp final : public RuleRowOp<PhotoFrameRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels photo, Pixels frame) const {
        const Pixels key = every_pixel<Pixels>(transparent_rgb565);
        const Pixels window = choose(photo == transparent_rgb565, key, Pixels(photo | drawn_mark));
        return choose(frame == transparent_rgb565, key,
                      choose((frame & drawn_mark) != 0, window, frame));
    }
};

extern template class RuleRowOp<PhotoFrameRowOp>;
