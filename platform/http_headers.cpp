#include "platform/http_headers.h"

#include "platform/number_text.h"
#include "platform/wide_text.h"

HttpResponseHead parse_raw_headers(std::u16string_view raw) {
    HttpResponseHead head;
    bool first_line = true;
    while (!raw.empty()) {
        const std::size_t end = raw.find(u'\0');
        const std::u16string_view line = raw.substr(0, end);
        raw = end == std::u16string_view::npos ? std::u16string_view() : raw.substr(end + 1);
        if (first_line) {
            first_line = false;
            const std::size_t blank = line.find(u' ');
            if (blank != std::u16string_view::npos) {
                const std::u16string_view rest = line.substr(blank + 1);
                head.status_code = rest.substr(0, rest.find(u' '));
            }
            continue;
        }
        const std::size_t colon = line.find(u": ");
        if (line.empty() || colon == std::u16string_view::npos) {
            continue;
        }
        head.headers.push_back(
            {to_lower(line.substr(0, colon)), std::u16string(line.substr(colon + 2))});
    }
    return head;
}

bool parse_content_range(std::u16string_view value, ContentRange& range) {
    const char16_t* at = value.data();
    const char16_t* const end = at + value.size();
    std::u16string unit;
    at = read_token(unit, at, end);
    if (unit != u"bytes") {
        return false;
    }
    ContentRange read;
    at = parse_int_text(read.first, at, end);
    if (at == nullptr || at == end || *at != u'-') {
        return false;
    }
    at = parse_int_text(read.last, at + 1, end);
    if (at == nullptr || at == end || *at != u'/') {
        return false;
    }
    if (parse_int_text(read.total, at + 1, end) == nullptr) {
        return false;
    }
    range = read;
    return true;
}

bool is_secret_header(std::u16string_view name) {
    return name == u"set-cookie" || name == u"authorization";
}
