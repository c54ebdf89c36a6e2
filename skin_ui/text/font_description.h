// A font as the skin describes it: size in points before scaling, the skin's scale factor, the
// style switches and the typeface. In the skin a font is text: size, bold, italic and underline as
// four integers, then the face, which is the whole rest of the text (blanks included).
#pragma once

#include <compare>
#include <cstdint>
#include <string>

struct FontDescription {
    // The given face, size and scale, no bold, italic or underline.
    FontDescription(std::u16string face, std::int32_t size, std::int32_t scale);
    // The skin loader's default: "Tahoma" size 12 at the skin's scale.
    explicit FontDescription(std::int32_t scale);

    // 0: no platform font.
    std::int32_t size;
    // 2 to the power of the skin's scale shift.
    std::int32_t scale;
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::u16string face;

    friend auto operator<=>(const FontDescription&, const FontDescription&) = default;
};

// Reads the skin's text form from [first, last) into the description. A text that does not begin
// with a number sets the size to 0. False at the first of the four integers that cannot be read:
// the fields read before it are set, the others and the face keep their values. Otherwise the
// blanks behind the integers are skipped and the rest becomes the face (empty when nothing
// follows); true.
bool parse_font_description(FontDescription& description, const char16_t* first,
                            const char16_t* last);
