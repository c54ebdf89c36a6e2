// Small operations on wide strings. Outputs may be the same strings as the inputs.
#pragma once

#include <string>
#include <string_view>

// True when text begins with prefix (case-sensitive; an empty prefix always matches), with rest =
// the text behind it; false leaves rest unchanged.
bool strip_prefix(std::u16string_view text, std::u16string_view prefix, std::u16string& rest);
std::u16string append_char(std::u16string_view text, char16_t unit);
// out = text with every occurrence of what replaced by with; inserted text is never searched
// again. An empty what replaces nothing.
void replace_all(std::u16string& out, std::u16string_view text, std::u16string_view what,
                 std::u16string_view with);
// out = the units of text that are not in set, in order.
void remove_chars(std::u16string& out, std::u16string_view text, std::u16string_view set);
// before = text up to the first separator (all of it when there is none), after = the text
// behind it. False, outputs unchanged, for an empty text.
bool split_at(std::u16string_view text, char16_t separator, std::u16string& before,
              std::u16string& after);
// "true" or "false".
std::u16string bool_name(bool value);
