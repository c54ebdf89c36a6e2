// vCard text (versions 2.1, 3.0 and 4.0) as address books export it: cards between BEGIN:VCARD
// and END:VCARD, folded lines, QUOTED-PRINTABLE values with a CHARSET, TYPE parameters written
// "TYPE=WORK,VOICE", "TYPE=WORK;TYPE=VOICE" or bare ("WORK;VOICE"), and backslash escapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

// One content line, unfolded, with its parameters sorted out. Names and parameter values that
// select behaviour are upper-cased; the value is kept as written until it is decoded.
struct VCardProperty {
    std::string name;               // "TEL", without a group ("item1.")
    std::vector<std::string> types; // "CELL", "WORK", "PREF", ...
    std::string encoding;           // "QUOTED-PRINTABLE", "BASE64", "B" or empty
    std::string charset;            // empty for UTF-8
    std::string value_type;         // VALUE=, e.g. "URI"
    std::string raw;                // the value as written

    bool has_type(std::string_view type) const;
};

struct VCard {
    std::string version;
    std::vector<VCardProperty> properties;
};

// Every card of the text, in order; nullopt for a card that is not whole (no END:VCARD). Lines
// outside cards are passed over, as are the lines of a card nested in another (a 2.1 AGENT).
std::vector<std::optional<VCard>> read_vcards(std::string_view text);

// The value as text: quoted-printable undone, the charset (UTF-8, ISO-8859-1, Windows-1252)
// turned to UTF-16, the escapes "\\", "\,", "\;" and "\n" undone.
std::u16string vcard_text(const VCardProperty& property);
// The components of a structured value (N, ORG, ADR) split at unescaped semicolons, each decoded
// as vcard_text does.
std::vector<std::u16string> vcard_components(const VCardProperty& property);
// The bytes of a binary value: base64 (ENCODING=B or BASE64, or a "data:...;base64," URI), or
// empty when the value is not one or does not decode.
std::vector<std::uint8_t> vcard_binary(const VCardProperty& property);

} // namespace ce
