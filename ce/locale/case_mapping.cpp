/*
 * Maps case one unit at a time, so text keeps its length. ASCII is shifted by arithmetic and
 * surrogates pass through unchanged; other units go to the C library with the shared Unicode
 * locale. Whole-text lowering and comparison both build on the lower mapping.
 */
#include "ce/locale/case_mapping.h"

#include "ce/locale/unicode_locale.h"

#include <cwctype>

namespace ce {
namespace {

bool is_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace

char16_t to_lower_unit(char16_t unit) {
    if (unit < 0x80) {
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    }
    if (is_surrogate(unit)) {
        return unit;
    }
    const wint_t mapped = towlower_l(unit, unicode_locale());
    // A result too large for one unit is given up for the original, so the cast cannot truncate.
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

char16_t to_upper_unit(char16_t unit) {
    if (unit < 0x80) {
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
    }
    if (is_surrogate(unit)) {
        return unit;
    }
    const wint_t mapped = towupper_l(unit, unicode_locale());
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

std::u16string to_lower_text(std::u16string_view text) {
    std::u16string out(text);
    for (auto& unit : out) {
        unit = to_lower_unit(unit);
    }
    return out;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Identical units skip the mapping, which spares the locale lookup for most matching
        // names.
        if (a[i] != b[i] && to_lower_unit(a[i]) != to_lower_unit(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace ce
