// The response headers as the internet services hand them over: lines each ended by a NUL unit,
// the status line first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HttpHeader {
    std::u16string name; // lower case
    std::u16string value;
};

struct HttpResponseHead {
    std::u16string status_code; // the status line's second blank-separated field
    std::vector<HttpHeader> headers;
};

// Header lines are "name: value" with one blank after the colon; other lines are passed over.
HttpResponseHead parse_raw_headers(std::u16string_view raw);

// The first, last and total of a "bytes first-last/total" content range.
struct ContentRange {
    int first = 0;
    int last = 0;
    int total = 0;
};
bool parse_content_range(std::u16string_view value, ContentRange& range);

// Values that are secrets and never go to the log: "set-cookie" and "authorization".
bool is_secret_header(std::u16string_view name);
