#include "ce/inet/url_text.h"

#include "ce/locale/case_mapping.h"
#include "ce/locale/utf8.h"

#include <vector>

namespace ce {
namespace {

int hex_value(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    return -1;
}

bool begins_escape(std::u16string_view text, std::size_t at) {
    return at + 2 < text.size() && hex_value(text[at + 1]) >= 0 && hex_value(text[at + 2]) >= 0;
}

// Characters that never travel unescaped in a URL.
bool is_unsafe(char16_t unit) {
    return unit <= 0x20 || unit >= 0x7F ||
           std::u16string_view(u"\"<>\\^`{|}").find(unit) != std::u16string_view::npos;
}

void append_escaped(std::u16string& out, std::u16string_view text) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'%' && begins_escape(text, i)) {
            out += unit;
        } else if (unit == u'%' || is_unsafe(unit)) {
            std::size_t units = 1;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
                units = 2;
            }
            for (const unsigned char byte : to_utf8(text.substr(i, units))) {
                out += u'%';
                out += digits[byte >> 4];
                out += digits[byte & 15];
            }
            i += units - 1;
        } else {
            out += unit;
        }
    }
}

// The path without "." and ".." segments; ".." never climbs above the root.
std::u16string without_dot_segments(std::u16string_view path) {
    std::vector<std::u16string_view> kept;
    std::size_t start = 1;
    bool ends_in_folder = false;
    while (start <= path.size()) {
        std::size_t end = path.find(u'/', start);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        const std::u16string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == u".") {
            ends_in_folder = last;
        } else if (segment == u"..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
            ends_in_folder = last;
        } else {
            kept.push_back(segment);
            ends_in_folder = false;
        }
        start = end + 1;
    }
    std::u16string out;
    for (const auto segment : kept) {
        out += u'/';
        out += segment;
    }
    if (out.empty() || ends_in_folder) {
        out += u'/';
    }
    return out;
}

} // namespace

std::u16string percent_decoded(std::u16string_view text) {
    std::u16string out;
    std::string bytes;
    auto flush = [&] {
        out += from_utf8(bytes);
        bytes.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && begins_escape(text, i)) {
            bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            flush();
            out += text[i];
        }
    }
    flush();
    return out;
}

std::optional<UrlParts> split_url(std::u16string_view url) {
    UrlParts parts;
    const std::size_t colon = url.find(u':');
    if (colon == 0 || colon == std::u16string_view::npos || url.substr(colon, 3) != u"://") {
        return std::nullopt;
    }
    for (const char16_t unit : url.substr(0, colon)) {
        const bool letter = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
        const bool other =
            (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.';
        if (!letter && !other) {
            return std::nullopt;
        }
    }
    parts.scheme = url.substr(0, colon);
    if (equal_ignoring_case(parts.scheme, u"http")) {
        parts.scheme_kind = INTERNET_SCHEME_HTTP;
        parts.port = INTERNET_DEFAULT_HTTP_PORT;
    } else if (equal_ignoring_case(parts.scheme, u"https")) {
        parts.scheme_kind = INTERNET_SCHEME_HTTPS;
        parts.port = INTERNET_DEFAULT_HTTPS_PORT;
    } else if (equal_ignoring_case(parts.scheme, u"ftp")) {
        parts.scheme_kind = INTERNET_SCHEME_FTP;
        parts.port = 21;
    }
    std::u16string_view rest = url.substr(colon + 3);
    const std::size_t authority_end = rest.find_first_of(u"/?#");
    std::u16string_view authority = rest.substr(0, authority_end);
    rest = authority_end == std::u16string_view::npos ? std::u16string_view()
                                                      : rest.substr(authority_end);

    if (const std::size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) {
        const std::u16string_view user_info = authority.substr(0, at);
        const std::size_t separator = user_info.find(u':');
        parts.user = user_info.substr(0, separator);
        if (separator != std::u16string_view::npos) {
            parts.password = user_info.substr(separator + 1);
        }
        authority = authority.substr(at + 1);
    }
    // A bracketed IPv6 address keeps its colons.
    std::size_t port_colon = authority.rfind(u':');
    if (port_colon != std::u16string_view::npos &&
        authority.find(u']', port_colon) != std::u16string_view::npos) {
        port_colon = std::u16string_view::npos;
    }
    parts.host = authority.substr(0, port_colon);
    if (parts.host.empty()) {
        return std::nullopt;
    }
    if (port_colon != std::u16string_view::npos) {
        const std::u16string_view digits = authority.substr(port_colon + 1);
        unsigned long port = 0;
        if (digits.empty() || digits.size() > 5) {
            return std::nullopt;
        }
        for (const char16_t unit : digits) {
            if (unit < u'0' || unit > u'9') {
                return std::nullopt;
            }
            port = port * 10 + (unit - u'0');
        }
        if (port == 0 || port > 65535) {
            return std::nullopt;
        }
        parts.port = static_cast<INTERNET_PORT>(port);
    }
    const std::size_t extra = rest.find_first_of(u"?#");
    parts.path = rest.substr(0, extra);
    if (extra != std::u16string_view::npos) {
        parts.extra = rest.substr(extra);
    }
    return parts;
}

std::optional<std::u16string> canonical_url(std::u16string_view url, bool decode, bool encode) {
    std::u16string decoded;
    if (decode) {
        decoded = percent_decoded(url);
        url = decoded;
    }
    const auto parts = split_url(url);
    if (!parts) {
        return std::nullopt;
    }
    const std::size_t authority_start = parts->scheme.size() + 3;
    std::size_t authority_end = url.find_first_of(u"/?#", authority_start);
    if (authority_end == std::u16string_view::npos) {
        authority_end = url.size();
    }
    std::u16string out = to_lower_text(parts->scheme) + u"://";
    out += url.substr(authority_start, authority_end - authority_start);
    std::u16string tail = without_dot_segments(parts->path.empty() ? u"/" : parts->path);
    tail += parts->extra;
    if (encode) {
        append_escaped(out, tail);
    } else {
        out += tail;
    }
    return out;
}

} // namespace ce
