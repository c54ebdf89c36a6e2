/*
 * Strips, replaces, filters and splits UTF-16 strings and gives the word for a boolean. Results
 * are built in separate strings and assigned to the outputs last, because an input view may look
 * into the very string that is written. Units are compared one by one, without case folding.
 */
#include "platform/string_ops.h"

#include <array>
#include <utility>

namespace {

// Value and name of the boolean words, in the order they are looked up.
struct BoolName {
    bool value;
    std::u16string_view name;
};

// The order matters: bool_name returns the first row that fits, so the lower-case words must stay
// in front.
constexpr std::array<BoolName, 8> bool_names = {{
    {true, u"true"},
    {false, u"false"},
    {true, u"True"},
    {false, u"False"},
    {true, u"TRUE"},
    {false, u"FALSE"},
    {true, u"1"},
    {false, u"0"},
}};

} // namespace

bool strip_prefix(std::u16string_view text, std::u16string_view prefix, std::u16string& rest) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    rest = std::u16string(text.substr(prefix.size()));
    return true;
}

std::u16string append_char(std::u16string_view text, char16_t unit) {
    std::u16string out(text);
    out.push_back(unit);
    return out;
}

void replace_all(std::u16string& out, std::u16string_view text, std::u16string_view what,
                 std::u16string_view with) {
    // An empty what would be found again at the same place without end, as from would never move
    // on.
    if (what.empty()) {
        out = std::u16string(text);
        return;
    }
    std::u16string result;
    std::size_t from = 0;
    // Replacing "aa" by "b" in "aaa" finds a match at 0 and sets from to 2; nothing more is found,
    // and the remaining "a" makes "ba".
    for (std::size_t found = text.find(what); found != std::u16string_view::npos;
         found = text.find(what, from)) {
        result.append(text.substr(from, found - from));
        result.append(with);
        from = found + what.size();
    }
    result.append(text.substr(from));
    out = std::move(result);
}

void remove_chars(std::u16string& out, std::u16string_view text, std::u16string_view set) {
    std::u16string result;
    for (const char16_t unit : text) {
        if (set.find(unit) == std::u16string_view::npos) {
            result.push_back(unit);
        }
    }
    out = std::move(result);
}

bool split_at(std::u16string_view text, char16_t separator, std::u16string& before,
              std::u16string& after) {
    if (text.empty()) {
        return false;
    }
    const std::size_t found = text.find(separator);
    // Without a separator found is npos, and substr takes the whole text. Splitting "a=b=c" at '='
    // gives "a" and "b=c".
    std::u16string head(text.substr(0, found));
    std::u16string tail(found == std::u16string_view::npos ? std::u16string_view()
                                                           : text.substr(found + 1));
    before = std::move(head);
    after = std::move(tail);
    return true;
}

std::u16string bool_name(bool value) {
    for (const auto& entry : bool_names) {
        if (entry.value == value) {
            return std::u16string(entry.name);
        }
    }
    return {};
}
