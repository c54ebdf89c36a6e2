#include "ce/locale/char_class.h"

#include "ce/locale/unicode_locale.h"

#include <cwctype>

namespace ce {

bool is_char_in_class(char16_t unit, WORD classes) {
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return false;
    }
    const wint_t c = unit;
    const locale_t locale = unicode_locale();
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
