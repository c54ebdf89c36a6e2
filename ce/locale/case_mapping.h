// Unicode simple case mapping of single UTF-16 units, the device's rule for case-insensitive
// names (files, registry keys) and for CharLowerBuffW / CharUpperBuffW. It never depends on the
// process locale.
#pragma once

#include <string>
#include <string_view>

namespace ce {

char16_t to_lower_unit(char16_t unit);
char16_t to_upper_unit(char16_t unit);
std::u16string to_lower_text(std::u16string_view text);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

} // namespace ce
