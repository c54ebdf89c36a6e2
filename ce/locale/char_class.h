// Character classes of single UTF-16 units, the device's iswctype. Class bits carry the
// platform's values. The classes follow Unicode (through a private C.UTF-8 locale object), never
// the process locale; the digit class holds only '0'-'9', so a digit's value is unit - '0'.
#pragma once

#include "ce/kernel/win_types.h"

inline constexpr WORD C1_UPPER = 0x0001;
inline constexpr WORD C1_LOWER = 0x0002;
inline constexpr WORD C1_DIGIT = 0x0004;
inline constexpr WORD C1_SPACE = 0x0008;
inline constexpr WORD C1_PUNCT = 0x0010;
inline constexpr WORD C1_CNTRL = 0x0020;
inline constexpr WORD C1_BLANK = 0x0040;
inline constexpr WORD C1_XDIGIT = 0x0080;
inline constexpr WORD C1_ALPHA = 0x0100;

namespace ce {

// True when the unit belongs to any of the classes in the mask. Surrogates belong to none.
bool is_char_in_class(char16_t unit, WORD classes);

} // namespace ce
