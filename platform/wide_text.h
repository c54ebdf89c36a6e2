// Wide (UTF-16) and narrow (8-bit) text. Narrow text is the ANSI code page of the device
// (Windows-1252): widening turns each byte into one unit and narrowing each unit into one byte,
// so the two are inverse for every byte.
#pragma once

#include <string>
#include <string_view>

// out = one unit per byte of the range; returns last.
const char* widen(std::u16string& out, const char* first, const char* last);
// out = one byte per unit of the range, through the ANSI code page (a unit it cannot hold
// becomes '?'; a letter followed by a combining mark becomes the precomposed letter, and the
// bytes left over at the end are 0). Returns last, or nullptr with out unchanged when the
// conversion fails.
const char16_t* narrow(std::string& out, const char16_t* first, const char16_t* last);
// out = a copy of the range; return last.
const char16_t* assign_wide(std::u16string& out, const char16_t* first, const char16_t* last);
const char* assign_narrow(std::string& out, const char* first, const char* last);

std::u16string widened(std::string_view text);
// Empty when the conversion fails.
std::string narrowed(std::u16string_view text);

// A copy with every unit lower- or upper-cased (Unicode simple case mapping); same length.
std::u16string to_lower(std::u16string_view text);
std::u16string to_upper(std::u16string_view text);

// The platform's space class (blank, tab, line feed, vertical tab, form feed, carriage return and
// the Unicode spaces) and digit class ('0'-'9').
bool is_space(char16_t unit);
bool is_digit(char16_t unit);
