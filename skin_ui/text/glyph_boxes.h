// Where a line of text leaves ink in its box, worked out from the black boxes of its characters'
// glyphs, which are asked of the platform once per character and font and kept. Text drawing
// copies only that part of a box into the text surface and back: the pixels the glyphs cannot
// reach would come back unchanged anyway.
#pragma once

#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_font.h"
#include "platform/point.h"

#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

// The pixels of a box that text may change: x from left up to right, y from top up to bottom.
struct InkRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
};

class GlyphBoxes {
public:
    // The part of the box (0, 0, size) that DrawTextW changes when it draws the text on one line
    // in the font with DT_LEFT, DT_CENTER or DT_RIGHT (horizontal 0, 1, 2) and DT_TOP,
    // DT_VCENTER or DT_BOTTOM (vertical 0, 1, 2), without ellipsis or underline. Empty when the
    // text leaves no ink in the box; none when it cannot be told (a surrogate in the text, a
    // glyph or the metrics that the platform does not give), and the whole box must be taken.
    // The first use of a character asks the platform through the device context, with the font
    // selected for the while.
    std::optional<InkRect> ink_in_box(HDC dc, HFONT font, std::u16string_view text, Point size,
                                      int horizontal, int vertical);

private:
    struct Box {
        bool known = false;
        // The black box from the pen, x rightwards and y downwards from the baseline.
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int advance = 0;
    };

    // The box of the unit's glyph, asked of the platform on first use; none when it fails.
    const Box* box_of(HDC dc, HFONT font, char16_t unit);
    bool learn_metrics(HDC dc, HFONT font);

    // Latin-1 in a table, the rest of the plane by lookup.
    std::array<Box, 256> latin_{};
    std::unordered_map<char16_t, Box> others_;
    bool metrics_known_ = false;
    int height_ = 0;
    int ascent_ = 0;
};
