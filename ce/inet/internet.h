// The internet services: HTTP and HTTPS requests on libcurl, blocking as the device's calls are.
// A session (InternetOpenW) holds the user agent, a connection (InternetConnectW) the server, a
// request (HttpOpenRequestW) one exchange: HttpSendRequestW sends it and returns once the response
// headers are in, InternetQueryDataAvailable and InternetReadFile read the body. Requests go
// straight to the server, never through a proxy, and redirects are not followed (a 3xx response is
// the response). Server certificates are checked against the host's trust store, plus the CA file
// that the device setting CE_CA_FILE names, when set. Closing a request's handle from another
// thread ends a call that blocks on it at once (ERROR_INTERNET_OPERATION_CANCELLED).
#pragma once

#include "ce/kernel/win_types.h"

using HINTERNET = void*;
using INTERNET_PORT = WORD;

enum INTERNET_SCHEME : int {
    INTERNET_SCHEME_UNKNOWN = -1,
    INTERNET_SCHEME_DEFAULT = 0,
    INTERNET_SCHEME_FTP = 1,
    INTERNET_SCHEME_GOPHER = 2,
    INTERNET_SCHEME_HTTP = 3,
    INTERNET_SCHEME_HTTPS = 4,
};

struct URL_COMPONENTSW {
    DWORD dwStructSize;
    LPWSTR lpszScheme;
    DWORD dwSchemeLength;
    INTERNET_SCHEME nScheme;
    LPWSTR lpszHostName;
    DWORD dwHostNameLength;
    INTERNET_PORT nPort;
    LPWSTR lpszUserName;
    DWORD dwUserNameLength;
    LPWSTR lpszPassword;
    DWORD dwPasswordLength;
    LPWSTR lpszUrlPath;
    DWORD dwUrlPathLength;
    LPWSTR lpszExtraInfo;
    DWORD dwExtraInfoLength;
};

inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;

inline constexpr DWORD INTERNET_SERVICE_HTTP = 3;

inline constexpr INTERNET_PORT INTERNET_INVALID_PORT_NUMBER = 0;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

inline constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
inline constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
inline constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;

// Canonicalizing and cracking: percent-escapes are decoded only when asked for.
inline constexpr DWORD ICU_ESCAPE = 0x80000000;
inline constexpr DWORD ICU_NO_ENCODE = 0x20000000;
inline constexpr DWORD ICU_DECODE = 0x10000000;

inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD_IF_NEW = 0x10000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_REPLACE = 0x80000000;

// The status line and every header, each ended by a NUL unit, and one more NUL at the end.
inline constexpr DWORD HTTP_QUERY_RAW_HEADERS = 21;

inline constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
inline constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
inline constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
inline constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
inline constexpr DWORD ERROR_INTERNET_INVALID_CA = 12045;
inline constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
inline constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr DWORD ERROR_HTTP_INVALID_HEADER = 12153;
inline constexpr DWORD ERROR_HTTP_INVALID_QUERY_REQUEST = 12154;
inline constexpr DWORD ERROR_HTTP_HEADER_ALREADY_EXISTS = 12155;
inline constexpr DWORD ERROR_INTERNET_SECURE_FAILURE = 12175;

// A session; `proxy` and `proxy_bypass` are ignored, as every access type connects directly.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD access_type, LPCWSTR proxy, LPCWSTR proxy_bypass,
                        DWORD flags);

// Escapes what a URL may not carry (blanks, control and non-ASCII characters, which go as UTF-8)
// and removes "." and ".." segments from the path; existing escapes stay as they are unless
// ICU_DECODE asks to decode them. `length` holds the buffer's size in units and receives the
// result's length without the terminator, or the size needed (ERROR_INSUFFICIENT_BUFFER).
BOOL InternetCanonicalizeUrlW(LPCWSTR url, LPWSTR buffer, LPDWORD length, DWORD flags);

// Splits a URL (`length` units, or up to its terminator when 0). For each component, a buffer with
// its size receives a copy; a null buffer with a non-zero size receives a pointer into the URL; a
// size of 0 leaves the component out. The query and fragment belong to the path unless the extra
// information is asked for. A missing port is the scheme's default.
BOOL InternetCrackUrlW(LPCWSTR url, DWORD length, DWORD flags, URL_COMPONENTSW* components);

// A connection to `server` (a host name or address, no blanks or control characters) at `port`
// (0: the default of the request's scheme). Only INTERNET_SERVICE_HTTP is offered.
HINTERNET InternetConnectW(HINTERNET session, LPCWSTR server, INTERNET_PORT port, LPCWSTR user,
                           LPCWSTR password, DWORD service, DWORD flags, DWORD_PTR context);

// A request of `verb` (null: "GET") for `object` (a path beginning with '/', as sent: no blanks or
// control characters) over HTTP, or HTTPS with INTERNET_FLAG_SECURE. The accept types become the
// "Accept" header.
HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR object, LPCWSTR version,
                           LPCWSTR referrer, LPCWSTR* accept_types, DWORD flags, DWORD_PTR context);

// Adds "Name: value" lines separated by CR LF (`length` units, or up to the terminator when it is
// (DWORD)-1). HTTP_ADDREQ_FLAG_REPLACE replaces a header of the same name, and with an empty value
// removes it; HTTP_ADDREQ_FLAG_ADD adds it when it is missing.
BOOL HttpAddRequestHeadersW(HINTERNET request, LPCWSTR headers, DWORD length, DWORD modifiers);

// Sends the request with its body and blocks until the response headers are in.
BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headers_length, LPVOID optional,
                      DWORD optional_length);

// HTTP_QUERY_RAW_HEADERS only. `length` holds the buffer's size in bytes; it receives the bytes
// written without the final NUL, or the bytes needed with it (ERROR_INSUFFICIENT_BUFFER, also for
// a null buffer).
BOOL HttpQueryInfoW(HINTERNET request, DWORD info_level, LPVOID buffer, LPDWORD length,
                    LPDWORD index);

// Blocks until body bytes can be read or the body has ended (0).
BOOL InternetQueryDataAvailable(HINTERNET request, LPDWORD available, DWORD flags,
                                DWORD_PTR context);

// Blocks until `to_read` bytes are read or the body has ended; 0 bytes read is the end.
BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD to_read, LPDWORD read);

// Any handle of this file; a call blocking on a request that is closed ends at once.
BOOL InternetCloseHandle(HINTERNET handle);
