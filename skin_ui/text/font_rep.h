// A platform font made once from a FontDescription and shared through FontRef. A description of
// size 0 makes no platform font: such a font measures and draws with the device context's current
// font and has zero metrics, as does one whose creation failed.
#pragma once

#include "ce/gdi/gdi_font.h"
#include "platform/point.h"
#include "skin_ui/text/font_description.h"
#include "skin_ui/text/glyph_boxes.h"

#include <cstdint>
#include <string_view>

class SurfaceView;

// The font height asked of the platform for a size at a scale: minus the character height in
// pixels. Scaled sizes below 20 take a table tuned for small text, larger ones size x 96 / 72.
// The scaled size is held between 0 and 768 (a 1024-pixel character), so that a negative or huge
// size in a skin can neither index outside the table nor overflow.
std::int32_t font_request_height(std::int32_t size, std::int32_t scale);

class FontRep {
public:
    explicit FontRep(const FontDescription& description);
    ~FontRep();
    FontRep(const FontRep&) = delete;
    FontRep& operator=(const FontRep&) = delete;

    // Null when the size is 0 or creation failed.
    HFONT font() const { return font_; }
    const FontDescription& description() const { return description_; }
    std::int32_t descent() const { return descent_; }
    // The height of a text line.
    std::int32_t height() const { return height_; }
    std::int32_t internal_leading() const { return internal_leading_; }

    // Draws the text into the box (position, size) of the view in the colour, aligned by
    // horizontal (0 left, 1 centre, 2 right) and vertical (0 top, 1 centre, 2 bottom), cut with
    // "..." when ellipsis is on and it is too wide. The box is copied into the shared text
    // surface, drawn on there and copied back within the view's rectangle, so that every pixel the
    // text changed comes back with the drawn mark; where the glyphs' ink can be told, only the
    // part of the box it reaches goes in and out. Not reentrant: the text surface is shared.
    void draw_text(const SurfaceView& view, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                   std::u16string_view text, Point position, Point size, int horizontal,
                   int vertical, bool ellipsis) const;

private:
    HFONT font_ = nullptr;
    FontDescription description_;
    std::int32_t descent_ = 0;
    std::int32_t height_ = 0;
    std::int32_t internal_leading_ = 0;
    // Learnt as text is drawn; drawing is on the UI thread only.
    mutable GlyphBoxes glyph_boxes_;
};
