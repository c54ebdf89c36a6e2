// URL texts: the canonical form of a URL and its parts, for the internet calls' buffer glue.
#pragma once

#include "ce/inet/internet.h"

#include <optional>
#include <string>
#include <string_view>

namespace ce {

// Escapes blanks, control, non-ASCII (as UTF-8) and unsafe characters and a '%' that begins no
// escape, and removes "." and ".." segments of the path; `decode` turns escapes into characters
// first, `encode` false leaves characters unescaped. Null for a text without a scheme.
std::optional<std::u16string> canonical_url(std::u16string_view url, bool decode, bool encode);

struct UrlParts {
    std::u16string_view scheme;
    INTERNET_SCHEME scheme_kind = INTERNET_SCHEME_UNKNOWN;
    std::u16string_view user;
    std::u16string_view password;
    std::u16string_view host;
    INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER;
    std::u16string_view path;  // from the first '/' up to the query, or empty
    std::u16string_view extra; // the query and fragment, from '?' or '#'
};

// The parts of "scheme://[user[:password]@]host[:port][/path][?query][#fragment]", views into
// `url`; null for a text of another form or a port that is not 1 to 65535.
std::optional<UrlParts> split_url(std::u16string_view url);

// The text with every "%XX" escape replaced by its byte, the bytes read as UTF-8.
std::u16string percent_decoded(std::u16string_view text);

} // namespace ce
