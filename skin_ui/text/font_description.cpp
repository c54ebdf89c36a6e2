/*
 * Parses with a single cursor: each successful parse_int_text returns where the next read starts,
 * and null ends the parse early.
 */
#include "skin_ui/text/font_description.h"

#include "platform/number_text.h"

#include <utility>

FontDescription::FontDescription(std::u16string face, std::int32_t size, std::int32_t scale)
    : size(size)
    , scale(scale)
    , face(std::move(face)) {}

FontDescription::FontDescription(std::int32_t scale)
    : FontDescription(u"Tahoma", 12, scale) {}

bool parse_font_description(FontDescription& description, const char16_t* first,
                            const char16_t* last) {
    int value = 0;
    const char16_t* position = parse_int_text(value, first, last);
    if (position == nullptr) {
        description.size = 0;
        return false;
    }
    description.size = value;
    // Any non-zero number is stored as 1, so texts with 1 and 4 give descriptions that compare
    // equal. "12 1 0 0 Tahoma" sets size 12, bold only, face "Tahoma".
    for (std::uint8_t* field : {&description.bold, &description.italic, &description.underline}) {
        position = parse_int_text(value, position, last);
        if (position == nullptr) {
            return false;
        }
        *field = value != 0 ? 1 : 0;
    }
    position = skip_blanks(position, last);
    description.face.assign(position, last);
    return true;
}
