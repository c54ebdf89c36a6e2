// Numbers as text: formatting as the platform's "%d" and "%f" give it, and the parsers of the
// base library. The parsers are converters: they read the range [first, last) and return where
// they stopped, or nullptr on failure.
#pragma once

#include <string>
#include <string_view>

// Decimal, with a minus sign for negative values.
std::string format_int(int value);
// Fixed point with six digits after the point, complete for every value ("inf", "nan" for those).
std::string format_double(double value);

// Optional blanks, an optional sign, decimal digits; the text behind the digits is not examined.
// The value wraps modulo 2^32 as the device's int arithmetic does, without overflow checks.
const char16_t* parse_int_text(int& out, const char16_t* first, const char16_t* last);
// Optional blanks and sign, digits with an optional fraction ("12", "12.5", ".5"), and an
// optional exponent ("1e3", "2.5E-2", "1e +3"). The digits are summed in double arithmetic.
const char16_t* parse_double_text(double& out, const char16_t* first, const char16_t* last);
// parse_int_text over the whole text: true when a number was read, whatever follows it.
bool parse_int(std::u16string_view text, int& out);

// out = the units up to the first white space (or last); returns that position. Never fails.
const char16_t* read_token(std::u16string& out, const char16_t* first, const char16_t* last);
// The first position that is not white space, or last.
const char16_t* skip_blanks(const char16_t* first, const char16_t* last);
