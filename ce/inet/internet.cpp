/*
 * Turns handle-based calls into work on shared objects kept in one table. A session's agent is
 * copied into each connection, and the connection's agent, host and port into each request, so a
 * child goes on working after its parent's handle is closed. A request gathers its headers here
 * until HttpSendRequestW writes them into an HttpExchange and starts the HttpTransfer; querying
 * and reading then draw on that same transfer, and fail before the response headers are in. Calls
 * report failure by FALSE or a null handle and leave the reason with SetLastError.
 */
#include "ce/inet/internet.h"

#include "ce/inet/http_transfer.h"
#include "ce/inet/url_text.h"
#include "ce/kernel/handle_table.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/locale/utf8.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ce {
namespace {

// The virtual destructor also makes the type polymorphic, which the dynamic cast in lookup needs
// to tell the kinds of object apart.
struct InternetObject {
    virtual ~InternetObject() = default;
    // Ends a call that blocks on the object; called when its handle is closed.
    virtual void abort() {}
};

struct Session : InternetObject {
    std::string agent;
};

struct Connection : InternetObject {
    std::string agent;
    std::string host;
    // 0 stays unresolved until HttpOpenRequestW, since only the request's flags tell whether 80 or
    // 443 applies.
    INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER;
};

struct Header {
    std::string name;
    std::string value;
};

// `headers` is the editable list, with names and values kept apart so that they can be found and
// replaced; `exchange.header_lines` is rebuilt from it at send time.
struct Request : InternetObject {
    HttpExchange exchange;
    std::vector<Header> headers;
    HttpTransfer transfer;
    // Runs on the closing thread while another may be inside the transfer: it sets an atomic flag
    // and wakes the poll, and the blocked call then returns by itself.
    void abort() override { transfer.abort(); }
};

HandleTable<InternetObject, HINTERNET>& handles() {
    static HandleTable<InternetObject, HINTERNET> table{0x49000000};
    return table;
}

// The returned shared_ptr keeps the object alive for the caller's whole call, even when another
// thread closes the handle meanwhile. An unknown handle and one of the wrong kind both come back
// as null, with their different errors already set, so callers just return.
template <class Kind>
std::shared_ptr<Kind> lookup(HINTERNET handle) {
    auto object = handles().lookup(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<Kind>(object);
    if (!typed) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    }
    return typed;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// A null string counts as empty; building a view straight from a null pointer would be undefined.
std::u16string_view text_of(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Visible ASCII less the separators of HTTP, so "X-Id" passes while "X:Id" and "X Id" do not.
bool is_token_char(char16_t unit) {
    return unit > 0x20 && unit < 0x7F &&
           std::u16string_view(u"()<>@,;:\\\"/[]?={}").find(unit) == std::u16string_view::npos;
}

bool is_token(std::u16string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_token_char);
}

// Text that travels in a request line or a host name: printable ASCII without blanks.
bool is_plain(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t u) { return u > 0x20 && u < 0x7F; });
}

// Refusing control characters other than tab keeps out CR and LF, which would end the header line
// and begin another. Non-ASCII units pass and travel as UTF-8.
bool is_header_value(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t u) { return u == u'\t' || (u >= 0x20 && u != 0x7F); });
}

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Copies a component into the caller's buffer or points into the URL, as URL_COMPONENTSW asks.
bool put_component(LPWSTR& buffer, DWORD& length, std::u16string_view part, bool decode) {
    // The pointer handed out is neither decoded nor terminated at the component's end, and it
    // lasts only as long as the caller's URL, so the length is its only bound.
    if (buffer == nullptr) {
        if (length != 0) {
            buffer = const_cast<LPWSTR>(part.data());
            length = static_cast<DWORD>(part.size());
        }
        return true;
    }
    // Decoding comes before the size check because it shortens the text: "a%20b" is 5 units as it
    // stands but 3 decoded, so a length of 4 is enough. The length then becomes 3 on success, or 4
    // when the buffer is too short.
    const std::u16string value = decode ? percent_decoded(part) : std::u16string(part);
    if (value.size() + 1 > length) {
        length = static_cast<DWORD>(value.size() + 1);
        return false;
    }
    std::copy(value.begin(), value.end(), buffer);
    buffer[value.size()] = u'\0';
    length = static_cast<DWORD>(value.size());
    return true;
}

} // namespace
} // namespace ce

using namespace ce;

// The agent ends up as a header value, so it is checked here once for all later requests. A null
// or empty one is accepted, and the transfer then sets no user agent.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD /*access_type*/, LPCWSTR /*proxy*/,
                        LPCWSTR /*proxy_bypass*/, DWORD /*flags*/) {
    if (!is_header_value(text_of(agent))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto session = std::make_shared<Session>();
    session->agent = to_utf8(text_of(agent));
    return handles().insert(std::move(session));
}

BOOL InternetCanonicalizeUrlW(LPCWSTR url, LPWSTR buffer, LPDWORD length, DWORD flags) {
    if (url == nullptr || length == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const auto canonical =
        canonical_url(url, (flags & ICU_DECODE) != 0, (flags & ICU_NO_ENCODE) == 0);
    if (!canonical) {
        return fail(ERROR_INTERNET_INVALID_URL);
    }
    // A 20-unit result needs a `length` of at least 21 and leaves 20 in it on success. A null
    // buffer takes the same path as a short one, so a caller can ask for the size first.
    if (buffer == nullptr || canonical->size() + 1 > *length) {
        *length = static_cast<DWORD>(canonical->size() + 1);
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(canonical->begin(), canonical->end(), buffer);
    buffer[canonical->size()] = u'\0';
    *length = static_cast<DWORD>(canonical->size());
    return TRUE;
}

BOOL InternetCrackUrlW(LPCWSTR url, DWORD length, DWORD flags, URL_COMPONENTSW* components) {
    if (url == nullptr || components == nullptr ||
        components->dwStructSize != sizeof(URL_COMPONENTSW)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::u16string_view text =
        length == 0 ? std::u16string_view(url) : std::u16string_view(url, length);
    const auto parts = split_url(text);
    if (!parts) {
        return fail(ERROR_INTERNET_INVALID_URL);
    }
    const bool decode = (flags & ICU_DECODE) != 0;
    URL_COMPONENTSW& c = *components;
    // The query and fragment stay with the path unless the caller takes them apart.
    std::u16string_view path = parts->path;
    if (c.lpszExtraInfo == nullptr && c.dwExtraInfoLength == 0 && !parts->extra.empty()) {
        // Relies on path and extra being neighbours in the URL, so that one view spans both
        // without a copy: "/a" and "?b=1" become the 6-unit "/a?b=1". With an empty path the view
        // starts at the extra part.
        path = std::u16string_view(parts->path.empty() ? parts->extra.data() : parts->path.data(),
                                   parts->path.size() + parts->extra.size());
    }
    // `&=` does not short-circuit, so one call fills every component that fits and reports the
    // size needed for each copy that does not.
    bool fits = put_component(c.lpszScheme, c.dwSchemeLength, parts->scheme, false);
    fits &= put_component(c.lpszHostName, c.dwHostNameLength, parts->host, decode);
    fits &= put_component(c.lpszUserName, c.dwUserNameLength, parts->user, decode);
    fits &= put_component(c.lpszPassword, c.dwPasswordLength, parts->password, decode);
    fits &= put_component(c.lpszUrlPath, c.dwUrlPathLength, path, decode);
    fits &= put_component(c.lpszExtraInfo, c.dwExtraInfoLength, parts->extra, decode);
    c.nScheme = parts->scheme_kind;
    c.nPort = parts->port;
    return fits ? TRUE : fail(ERROR_INSUFFICIENT_BUFFER);
}

HINTERNET InternetConnectW(HINTERNET session, LPCWSTR server, INTERNET_PORT port, LPCWSTR /*user*/,
                           LPCWSTR /*password*/, DWORD service, DWORD /*flags*/,
                           DWORD_PTR /*context*/) {
    const auto owner = lookup<Session>(session);
    if (!owner) {
        return nullptr;
    }
    const std::u16string_view host = text_of(server);
    // HttpOpenRequestW pastes the host into a URL, so characters that would end it or turn part of
    // it into user information are refused: "a@b" would lead to host b.
    if (service != INTERNET_SERVICE_HTTP || host.empty() || !is_plain(host) ||
        host.find_first_of(u"/?#@\\") != std::u16string_view::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto connection = std::make_shared<Connection>();
    connection->agent = owner->agent;
    connection->host = to_utf8(host);
    connection->port = port;
    return handles().insert(std::move(connection));
}

HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR object, LPCWSTR version,
                           LPCWSTR referrer, LPCWSTR* accept_types, DWORD flags,
                           DWORD_PTR /*context*/) {
    const auto server = lookup<Connection>(connection);
    if (!server) {
        return nullptr;
    }
    // "/a?b#c" is cut to "/a?b", while "#c" alone leaves an empty path, which is refused below
    // rather than replaced by "/".
    std::u16string_view path = object && *object ? std::u16string_view(object) : u"/";
    path = path.substr(0, path.find(u'#')); // a fragment is never sent
    const std::u16string_view method = verb && *verb ? std::u16string_view(verb) : u"GET";
    const std::u16string_view http_version = text_of(version);
    // Nothing is escaped here: "/a b" is refused, since the blank would split the request line,
    // and "/a%20b" passes.
    const bool path_sendable = !path.empty() && path.front() == u'/' && is_plain(path);
    if (!path_sendable) {
        SetLastError(ERROR_INTERNET_INVALID_URL);
        return nullptr;
    }
    if (!is_token(method) ||
        (!http_version.empty() && http_version != u"HTTP/1.1" && http_version != u"HTTP/1.0")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto request = std::make_shared<Request>();
    const bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
    INTERNET_PORT port = server->port;
    if (port == INTERNET_INVALID_PORT_NUMBER) {
        port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    }
    HttpExchange& exchange = request->exchange;
    exchange.url = (secure ? "https://" : "http://") + server->host + ":" + std::to_string(port) +
                   to_utf8(path);
    exchange.verb = to_utf8(method);
    exchange.user_agent = server->agent;
    exchange.http_1_0 = http_version == u"HTTP/1.0";
    std::string accept;
    // The array ends at a null entry, and a null array means no Accept header. "text/html" and
    // "image/png" join into one value, "text/html, image/png".
    for (LPCWSTR* type = accept_types; type && *type; ++type) {
        if (!is_header_value(*type)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        accept += (accept.empty() ? "" : ", ") + to_utf8(*type);
    }
    if (!accept.empty()) {
        request->headers.push_back({"Accept", accept});
    }
    if (const std::u16string_view from = text_of(referrer); !from.empty()) {
        if (!is_header_value(from)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // "Referer" is the spelling HTTP uses. Like Accept, it joins the ordinary list, so
        // HttpAddRequestHeadersW can still replace or remove it.
        request->headers.push_back({"Referer", to_utf8(from)});
    }
    return handles().insert(std::move(request));
}

BOOL HttpAddRequestHeadersW(HINTERNET request_handle, LPCWSTR headers, DWORD length,
                            DWORD modifiers) {
    const auto request = lookup<Request>(request_handle);
    if (!request) {
        return FALSE;
    }
    if (headers == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    std::u16string_view text = length == static_cast<DWORD>(-1)
                                   ? std::u16string_view(headers)
                                   : std::u16string_view(headers, length);
    // Every line is checked before any is taken, so that a refused text changes nothing.
    std::vector<Header> lines;
    // Each pass takes one line and steps over its CR LF. Empty lines are skipped, so a trailing CR
    // LF adds nothing.
    while (!text.empty()) {
        const std::size_t end = text.find(u"\r\n");
        const std::u16string_view line = text.substr(0, end);
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 2);
        if (line.empty()) {
            continue;
        }
        // Only the first colon divides the line: "Host: a:80" gives the value "a:80".
        const std::size_t colon = line.find(u':');
        const std::u16string_view name = line.substr(0, colon);
        const std::u16string_view value = colon == std::u16string_view::npos
                                              ? std::u16string_view()
                                              : trimmed(line.substr(colon + 1));
        // A lone CR or LF does not divide lines, so it stays in the name or value and is refused
        // here.
        if (colon == std::u16string_view::npos || !is_token(name) || !is_header_value(value)) {
            return fail(ERROR_HTTP_INVALID_HEADER);
        }
        lines.push_back({to_utf8(name), to_utf8(value)});
    }
    // Lines apply in order to the list as it then stands, so with HTTP_ADDREQ_FLAG_REPLACE a later
    // line overwrites an earlier one of the same name from the same text.
    for (Header& line : lines) {
        const std::u16string name = from_utf8(line.name);
        // Header names ignore case in HTTP. Only the first match is replaced or removed.
        auto same =
            std::find_if(request->headers.begin(), request->headers.end(), [&](const Header& h) {
                return equal_ignoring_case(from_utf8(h.name), name);
            });
        const bool exists = same != request->headers.end();
        if ((modifiers & HTTP_ADDREQ_FLAG_REPLACE) != 0) {
            if (exists && line.value.empty()) {
                request->headers.erase(same);
            } else if (exists) {
                *same = std::move(line);
            } else if ((modifiers & HTTP_ADDREQ_FLAG_ADD) != 0 && !line.value.empty()) {
                request->headers.push_back(std::move(line));
            }
        } else if (exists && (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) != 0) {
            return fail(ERROR_HTTP_HEADER_ALREADY_EXISTS);
        } else {
            request->headers.push_back(std::move(line));
        }
    }
    return TRUE;
}

BOOL HttpSendRequestW(HINTERNET request_handle, LPCWSTR headers, DWORD headers_length,
                      LPVOID optional, DWORD optional_length) {
    const auto request = lookup<Request>(request_handle);
    if (!request) {
        return FALSE;
    }
    if (headers != nullptr && headers_length != 0 &&
        !HttpAddRequestHeadersW(request_handle, headers, headers_length,
                                HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
        return FALSE;
    }
    HttpExchange& exchange = request->exchange;
    // Cleared first, so that a repeated call does not list the headers twice.
    exchange.header_lines.clear();
    for (const Header& header : request->headers) {
        exchange.header_lines.push_back(header.name + ": " + header.value);
    }
    // The body is taken by length and may hold NUL bytes; a null `optional` gives an empty body
    // whatever length came with it.
    exchange.body.assign(static_cast<const char*>(optional), optional ? optional_length : 0);
    // Once the transfer has started, another send on this request gives
    // ERROR_INTERNET_INCORRECT_HANDLE_STATE. A 404 still counts as success here, as its headers
    // came in.
    const DWORD error = request->transfer.send(exchange);
    return error == ERROR_SUCCESS ? TRUE : fail(error);
}

BOOL HttpQueryInfoW(HINTERNET request_handle, DWORD info_level, LPVOID buffer, LPDWORD length,
                    LPDWORD /*index*/) {
    const auto request = lookup<Request>(request_handle);
    if (!request) {
        return FALSE;
    }
    if (length == nullptr || info_level != HTTP_QUERY_RAW_HEADERS) {
        return fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
    }
    if (!request->transfer.response_in()) {
        return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    }
    std::u16string text;
    for (const std::string& line : request->transfer.response_lines()) {
        text += from_utf8(line);
        text += u'\0';
    }
    // Lines "HTTP/1.1 200 OK" and "A: b" take 16 and 5 units with their NULs; this last one makes
    // 22, or 44 bytes. The buffer must hold 44, and success reports 42.
    text += u'\0';
    const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(char16_t));
    if (buffer == nullptr || *length < bytes) {
        *length = bytes;
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(text.begin(), text.end(), static_cast<char16_t*>(buffer));
    *length = bytes - sizeof(char16_t);
    return TRUE;
}

BOOL InternetQueryDataAvailable(HINTERNET request_handle, LPDWORD available, DWORD /*flags*/,
                                DWORD_PTR /*context*/) {
    const auto request = lookup<Request>(request_handle);
    if (!request) {
        return FALSE;
    }
    if (available == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    std::size_t count = 0;
    // Waits for a single unread byte. Success with a count of 0 is the body's clean end, and on
    // failure `available` is left untouched.
    if (const DWORD error = request->transfer.wait_available(count); error != ERROR_SUCCESS) {
        return fail(error);
    }
    *available = static_cast<DWORD>(std::min<std::size_t>(count, 0xFFFFFFFFu));
    return TRUE;
}

BOOL InternetReadFile(HINTERNET request_handle, LPVOID buffer, DWORD to_read, LPDWORD read) {
    const auto request = lookup<Request>(request_handle);
    if (!request) {
        return FALSE;
    }
    if (read == nullptr || (buffer == nullptr && to_read != 0)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    std::size_t count = 0;
    // Bytes that arrived before a failure are handed over first: with 4096 asked for and a reset
    // after 1000, this call succeeds with 1000 and the next one fails with 0.
    const DWORD error = request->transfer.read(buffer, to_read, count);
    *read = static_cast<DWORD>(count);
    return error == ERROR_SUCCESS ? TRUE : fail(error);
}

BOOL InternetCloseHandle(HINTERNET handle) {
    // Leaves the table before the abort, so no later lookup finds the object while a blocked call,
    // holding its own reference, winds down.
    const auto object = handles().remove(handle);
    if (!object) {
        return fail(ERROR_INVALID_HANDLE);
    }
    object->abort();
    return TRUE;
}
