// The shared handle on a FontRep: copies share one font, and the last one to go deletes it with
// its platform font. A default FontRef refers to the shared empty font, which has no platform
// font.
#pragma once

#include "platform/point.h"
#include "skin_ui/picture/shared_ref.h"
#include "skin_ui/text/font_description.h"
#include "skin_ui/text/font_rep.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class SurfaceView;

class FontRef : public SharedRef<FontRep> {
public:
    // The shared empty font.
    FontRef();
    // Takes the font over, with a count of 1.
    explicit FontRef(std::unique_ptr<FontRep> font);

    // (width, height): the width of the whole text and the font's line height. extents, when
    // given and the text is not empty, receives one entry per unit: the width of the text up to
    // and including it. A max extent other than -1 is passed on to the platform with a place for
    // the fitting count.
    Point text_extent(std::u16string_view text, std::int32_t max_extent,
                      std::vector<std::int32_t>* extents) const;

    // Nothing for an empty text; else FontRep::draw_text.
    void draw_text(const SurfaceView& view, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                   std::u16string_view text, Point position, Point size, int horizontal,
                   int vertical, bool ellipsis) const;
};

// A new font made from the description, held by a new reference.
FontRef make_font(const FontDescription& description);

// The shared empty font ("Empty", size 0, scale 1), made on first use so that no order of static
// initialisation can reach it unmade.
const FontRef& empty_font();
// The font of text and rich text nodes whose skin element names none: a second process-wide
// reference to the empty font.
const FontRef& default_node_font();
