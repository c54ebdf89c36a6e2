/*
 * Tests a unit against a mask of class bits by two routes. An ASCII unit has its full set of bits
 * computed and intersected with the mask; other units are put to the wide-character classifiers,
 * for the requested bits alone.
 */
#include "ce/locale/char_class.h"

#include "ce/locale/unicode_locale.h"

#include <cwctype>

namespace ce {
namespace {

// The classes of an ASCII unit, which are the same in every locale: most text asked about is
// ASCII, and the Unicode locale is then never loaded.
WORD ascii_classes(char16_t unit) {
    // Several bits can be set at once: 'a' gives lower, alpha and hex digit, 0x0182, and a tab
    // gives space, blank and control, 0x0068.
    WORD classes = 0;
    const bool upper = unit >= u'A' && unit <= u'Z';
    const bool lower = unit >= u'a' && unit <= u'z';
    const bool digit = unit >= u'0' && unit <= u'9';
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    const bool space = unit == u' ' || (unit >= u'\t' && unit <= u'\r');
    const bool control = unit < 0x20 || unit == 0x7F;
    if (upper) {
        classes |= C1_UPPER | C1_ALPHA;
    }
    if (lower) {
        classes |= C1_LOWER | C1_ALPHA;
    }
    if (digit) {
        classes |= C1_DIGIT | C1_XDIGIT;
    }
    if ((unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F')) {
        classes |= C1_XDIGIT;
    }
    if (space) {
        classes |= C1_SPACE;
    }
    if (unit == u' ' || unit == u'\t') {
        classes |= C1_BLANK;
    }
    if (control) {
        classes |= C1_CNTRL;
    }
    // Whatever is printable but neither a letter nor a digit counts as punctuation, so '$' and '+'
    // do too.
    if (unit > u' ' && unit < 0x7F && !upper && !lower && !digit) {
        classes |= C1_PUNCT;
    }
    return classes;
}

} // namespace

bool is_char_in_class(char16_t unit, WORD classes) {
    if (unit < 0x80) {
        return (ascii_classes(unit) & classes) != 0;
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return false;
    }
    const wint_t c = unit;
    const locale_t locale = unicode_locale();
    // Each mask bit is tested before its classifier, and the first hit ends the search.
    return ((classes & C1_UPPER) && iswupper_l(c, locale)) ||
           ((classes & C1_LOWER) && iswlower_l(c, locale)) ||
           ((classes & C1_DIGIT) && unit >= u'0' && unit <= u'9') ||
           ((classes & C1_SPACE) && iswspace_l(c, locale)) ||
           ((classes & C1_PUNCT) && iswpunct_l(c, locale)) ||
           ((classes & C1_CNTRL) && iswcntrl_l(c, locale)) ||
           ((classes & C1_BLANK) && iswblank_l(c, locale)) ||
           ((classes & C1_XDIGIT) && iswxdigit_l(c, locale)) ||
           ((classes & C1_ALPHA) && iswalpha_l(c, locale));
}

} // namespace ce
