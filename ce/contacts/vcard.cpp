/*
 * Turns vCard text into lists of properties, then turns the value of one property into text,
 * components or bytes on request. read_vcards drives the first stage: physical_lines cuts the text
 * at line ends, logical_lines joins folded lines and soft breaks, and parse_line splits each
 * result into a name, parameters and a raw value. The value stays undecoded there, because its
 * meaning depends on the encoding and charset stored beside it. The second stage, vcard_text,
 * vcard_components and vcard_binary, reads only the property it is given, so those calls share no
 * state and may come in any order.
 */
#include "ce/contacts/vcard.h"

#include "ce/locale/utf8.h"

#include <algorithm>
#include <array>

namespace ce {
namespace {

// Changes only the ASCII letters a to z, whatever the locale, so the bytes of multi-byte UTF-8
// characters pass through unaltered.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

bool equal_folded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && upper(a) == upper(b);
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string unquote(std::string_view text) {
    text = trim(text);
    // A lone quote mark is both front and back, so the size test keeps it from being cut as a
    // pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

// Splits at `separator` outside double quotes.
std::vector<std::string_view> split_outside_quotes(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == separator && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part is added even when empty, so the result has at least one element and
    // parse_line may read head[0] unchecked: "TEL;" gives "TEL" and "".
    parts.push_back(text.substr(start));
    return parts;
}

// The position of the colon that ends the name and parameters, or npos.
std::size_t value_colon(std::string_view line) {
    // A quoted parameter may hold a colon of its own: ADR;LABEL="a:b":x is cut before x, not
    // inside the label.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::vector<std::string_view> physical_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            // CR LF counts as one line end. Without the skip the LF would add an empty line, which
            // would use up a pending soft break in logical_lines.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Only the line's start is searched for the head: a head longer than that is no property the
// store reads, and a long folded line is not searched again at each fold.
constexpr std::size_t longest_head = 1024;

// Matches the bare NOTE;QUOTED-PRINTABLE as well as ENCODING=QUOTED-PRINTABLE. The check keeps the
// "=" padding that ends a base64 line from being taken for a soft break.
bool is_quoted_printable(std::string_view line) {
    const std::size_t colon = value_colon(line.substr(0, longest_head));
    return colon != std::string_view::npos &&
           upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Folded lines joined: a line that begins with a blank or tab continues the one before (the
// blank is the fold's), and a quoted-printable value that ends with "=" (a soft break) continues
// on the next line whatever it begins with.
std::vector<std::string> logical_lines(std::string_view text) {
    std::vector<std::string> lines;
    bool soft_break = false;
    for (std::string_view line : physical_lines(text)) {
        // Tested before the fold, because a blank at the start of such a continuation belongs to
        // the value and must stay. soft_break guarantees that the character popped is the "=":
        // "a=" followed by " b" gives "a b".
        if (!lines.empty() && soft_break) {
            lines.back().pop_back();
            lines.back().append(line);
        } else if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.back().append(line.substr(1));
        } else if (line.empty()) {
            soft_break = false;
            continue;
        } else {
            lines.emplace_back(line);
        }
        // Worked out again after each join, so a value may run over several soft breaks in a row.
        soft_break = !lines.back().empty() && lines.back().back() == '=' &&
                     is_quoted_printable(lines.back());
    }
    return lines;
}

void add_types(VCardProperty& property, std::string_view values) {
    // Quotes around the whole list go first, so TYPE="work,voice" gives WORK and VOICE. The copy
    // is named because the split parts are views into it.
    const std::string unquoted = unquote(values);
    for (std::string_view type : split_outside_quotes(unquoted, ',')) {
        std::string name = upper(unquote(type));
        if (!name.empty()) {
            property.types.push_back(std::move(name));
        }
    }
}

std::optional<VCardProperty> parse_line(std::string_view line) {
    const std::size_t colon = value_colon(line);
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    VCardProperty property;
    property.raw = std::string(line.substr(colon + 1));
    const std::vector<std::string_view> head = split_outside_quotes(line.substr(0, colon), ';');
    std::string_view name = trim(head[0]);
    // Cuts at the last dot, so item1.TEL becomes TEL.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name.remove_prefix(dot + 1);
    }
    property.name = upper(name);
    if (property.name.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < head.size(); ++i) {
        const std::string_view parameter = trim(head[i]);
        const std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) {
            // 2.1 writes the values alone: "TEL;WORK;VOICE", "NOTE;QUOTED-PRINTABLE".
            const std::string value = upper(parameter);
            if (value == "QUOTED-PRINTABLE" || value == "BASE64" || value == "B" ||
                value == "8BIT" || value == "7BIT") {
                property.encoding = value;
            } else if (!value.empty()) {
                property.types.push_back(value);
            }
            continue;
        }
        const std::string key = upper(trim(parameter.substr(0, equals)));
        const std::string_view value = parameter.substr(equals + 1);
        if (key == "TYPE") {
            add_types(property, value);
        } else if (key == "ENCODING") {
            property.encoding = upper(unquote(value));
        } else if (key == "CHARSET") {
            property.charset = upper(unquote(value));
        } else if (key == "VALUE") {
            property.value_type = upper(unquote(value));
        } else if (key == "PREF") {
            // The rank is not kept: PREF=1 and PREF=50 both become the plain type PREF, the same
            // as a bare PREF.
            property.types.emplace_back("PREF");
        }
    }
    return property;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string quoted_printable_decoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs both hex digits: =E9 becomes the byte 14 * 16 + 9 = 233. An "=" without
        // them is copied as it stands, unless it is the last character.
        if (text[i] == '=' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
            hex_digit(text[i + 2]) >= 0) {
            bytes.push_back(
                static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
            i += 2;
        } else if (text[i] == '=' && i + 1 == text.size()) {
            // A soft break left at the very end.
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

// The bytes 0x80 to 0x9F of Windows-1252; the rest is ISO-8859-1.
constexpr std::array<char16_t, 32> windows_1252_high = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The names are compared in upper case, which parse_line has ensured. An empty or unrecognised
// charset is read as UTF-8.
std::u16string decoded_charset(std::string_view bytes, const std::string& charset) {
    const bool latin1 = charset == "ISO-8859-1" || charset == "LATIN1" || charset == "ISO8859-1";
    const bool windows = charset == "WINDOWS-1252" || charset == "CP1252";
    if (!latin1 && !windows) {
        return from_utf8(bytes);
    }
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative and would widen to the wrong
        // character. With Windows-1252, 0x93 reads entry 19 of the table, 0x201C.
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(windows && byte >= 0x80 && byte <= 0x9F ? windows_1252_high[byte - 0x80]
                                                               : char16_t{byte});
    }
    return text;
}

std::u16string unescaped(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. After any other, the next
        // character is taken as it is, except n or N, which gives a line break.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const char16_t next = text[++i];
            result.push_back(next == u'n' || next == u'N' ? u'\n' : next);
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

std::u16string decoded_value(const VCardProperty& property) {
    const std::string bytes = property.encoding == "QUOTED-PRINTABLE"
                                  ? quoted_printable_decoded(property.raw)
                                  : property.raw;
    return decoded_charset(bytes, property.charset);
}

int base64_digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+' || c == '-') {
        return 62;
    }
    if (c == '/' || c == '_') {
        return 63;
    }
    return -1;
}

// Blanks (left by folding) are passed over; padding ends the data; any other stray character
// makes the whole value unreadable.
std::vector<std::uint8_t> base64_decoded(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        if (c == '=') {
            break;
        }
        const int digit = base64_digit(c);
        if (digit < 0) {
            return {};
        }
        // bits holds what is not yet written out, and count says how many bits that is. For "TW"
        // the digits 19 and 22 make 1238 in 12 bits: the top 8 give 77 and the mask keeps the low
        // 4, the value 6. Bits left over at the end are dropped.
        bits = (bits << 6) | static_cast<std::uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> count));
            bits &= (1u << count) - 1;
        }
    }
    return bytes;
}

} // namespace

// The comparison is exact, and parse_line stores types in upper case, so a caller must ask for
// "CELL", not "cell".
bool VCardProperty::has_type(std::string_view type) const {
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::vector<std::optional<VCard>> read_vcards(std::string_view text) {
    std::vector<std::optional<VCard>> cards;
    std::optional<VCard> card;
    int nested = 0;
    for (const std::string& line : logical_lines(text)) {
        const std::optional<VCardProperty> property = parse_line(line);
        if (!property) {
            continue;
        }
        const bool begin = property->name == "BEGIN" && equal_folded(trim(property->raw), "VCARD");
        const bool end = property->name == "END" && equal_folded(trim(property->raw), "VCARD");
        if (!card) {
            if (begin) {
                card.emplace();
                nested = 0;
            }
            continue;
        }
        // A BEGIN inside an open card only raises the depth, so that the inner END lowers it again
        // instead of closing the outer card.
        if (begin) {
            ++nested;
        } else if (end && nested > 0) {
            --nested;
        } else if (end) {
            cards.push_back(std::move(card));
            // A moved-from optional still holds a value, so without the reset the next lines would
            // go on filling this card.
            card.reset();
        } else if (nested == 0 && property->name == "VERSION") {
            card->version = std::string(trim(property->raw));
        } else if (nested == 0) {
            card->properties.push_back(*property);
        }
    }
    // Text that ends inside a card gives a single nullopt, however deep the nesting was.
    if (card) {
        cards.emplace_back(std::nullopt);
    }
    return cards;
}

std::u16string vcard_text(const VCardProperty& property) {
    return unescaped(decoded_value(property));
}

std::vector<std::u16string> vcard_components(const VCardProperty& property) {
    const std::u16string value = decoded_value(property);
    std::vector<std::u16string> components;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The split comes before unescaping, since afterwards "\;" and ";" would look the same; an
        // escaped pair is stepped over whole. "Doe;John;;;" gives five components, the last three
        // empty.
        if (value[i] == u'\\') {
            ++i;
        } else if (value[i] == u';') {
            components.push_back(unescaped(std::u16string_view(value).substr(start, i - start)));
            start = i + 1;
        }
    }
    components.push_back(
        unescaped(std::u16string_view(value).substr(std::min(start, value.size()))));
    return components;
}

std::vector<std::uint8_t> vcard_binary(const VCardProperty& property) {
    std::string_view value = trim(property.raw);
    // A data URI carries its own ;base64 mark, so it is recognised before the property's encoding
    // is looked at. Only what follows the first comma is decoded; without the mark the result is
    // empty.
    if (value.size() >= 5 && equal_folded(value.substr(0, 5), "data:")) {
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos ||
            upper(value.substr(0, comma)).find(";BASE64") == std::string::npos) {
            return {};
        }
        return base64_decoded(value.substr(comma + 1));
    }
    if (property.encoding == "B" || property.encoding == "BASE64") {
        return base64_decoded(value);
    }
    return {};
}

} // namespace ce
