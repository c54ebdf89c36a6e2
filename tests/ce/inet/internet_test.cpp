#include "ce/inet/internet.h"

#include "ce/kernel/last_error.h"
#include "tests/support/http_test_server.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

TEST(InternetCanonicalizeUrl, EscapesWhatAUrlMayNotCarryAndTidiesThePath) {
    struct Case {
        std::u16string url;
        DWORD flags;
        std::u16string canonical;
    };
    for (const Case& c : std::vector<Case>{
             {u"HTTP://Example.org", 0, u"http://Example.org/"},
             {u"http://h/a b/\u00E9?q=1 2", 0, u"http://h/a%20b/%C3%A9?q=1%202"},
             {u"http://h/100%/%41%0d%0a", 0, u"http://h/100%25/%41%0d%0a"},
             {u"http://h:8080/a/./b/../../../c/.", 0, u"http://h:8080/c/"},
             {u"http://h/x\"<>{}|\\^`", 0, u"http://h/x%22%3C%3E%7B%7D%7C%5C%5E%60"},
             {u"http://h/%41%20b", ICU_DECODE, u"http://h/A%20b"},
             {u"http://h/a b", ICU_NO_ENCODE, u"http://h/a b"},
         }) {
        char16_t buffer[256];
        DWORD length = 256;
        ASSERT_TRUE(InternetCanonicalizeUrlW(c.url.c_str(), buffer, &length, c.flags))
            << narrow(c.url);
        EXPECT_EQ(std::u16string(buffer, length), c.canonical);
    }
}

TEST(InternetCanonicalizeUrl, ReportsTheRoomItNeedsAndRefusesTextsWithoutAScheme) {
    char16_t buffer[8];
    DWORD length = 8;
    EXPECT_FALSE(InternetCanonicalizeUrlW(u"http://host/path", buffer, &length, 0));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(length, 17u);
    length = 8;
    EXPECT_FALSE(InternetCanonicalizeUrlW(u"no scheme", buffer, &length, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
}

TEST(InternetCrackUrl, SplitsIntoBuffersOrPointsIntoTheUrl) {
    const std::u16string url = u"https://user:pw@Host.example:8443/p/a%20th?x=%0D#frag";
    char16_t host[64], path[64], extra[64];
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = 64;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 64;
    ASSERT_TRUE(InternetCrackUrlW(url.c_str(), 0, 0, &parts));
    EXPECT_EQ(std::u16string(host), u"Host.example");
    EXPECT_EQ(parts.dwHostNameLength, 12u);
    // Without a buffer for the extra information, the query and fragment stay with the path.
    EXPECT_EQ(std::u16string(path), u"/p/a%20th?x=%0D#frag");
    EXPECT_EQ(parts.nScheme, INTERNET_SCHEME_HTTPS);
    EXPECT_EQ(parts.nPort, 8443);

    URL_COMPONENTSW pointers{};
    pointers.dwStructSize = sizeof pointers;
    pointers.dwSchemeLength = 1;
    pointers.dwUserNameLength = 1;
    pointers.dwPasswordLength = 1;
    pointers.lpszUrlPath = path;
    pointers.dwUrlPathLength = 64;
    pointers.lpszExtraInfo = extra;
    pointers.dwExtraInfoLength = 64;
    ASSERT_TRUE(InternetCrackUrlW(url.c_str(), 0, ICU_DECODE, &pointers));
    EXPECT_EQ(std::u16string(pointers.lpszScheme, pointers.dwSchemeLength), u"https");
    EXPECT_EQ(std::u16string(pointers.lpszUserName, pointers.dwUserNameLength), u"user");
    EXPECT_EQ(std::u16string(pointers.lpszPassword, pointers.dwPasswordLength), u"pw");
    EXPECT_EQ(std::u16string(path), u"/p/a th");
    EXPECT_EQ(std::u16string(extra), u"?x=\r#frag");
}

TEST(InternetCrackUrl, DefaultPortsAndRefusedForms) {
    struct Case {
        const char16_t* url;
        INTERNET_PORT port;
    };
    for (const Case& c :
         {Case{u"http://h", 80}, Case{u"https://h/", 443}, Case{u"http://[::1]:81/", 81}}) {
        URL_COMPONENTSW parts{};
        parts.dwStructSize = sizeof parts;
        ASSERT_TRUE(InternetCrackUrlW(c.url, 0, 0, &parts));
        EXPECT_EQ(parts.nPort, c.port);
    }
    for (const char16_t* url :
         {u"http://", u"http://h:0/", u"http://h:70000/", u"http://h:8x/", u"h/path", u"://h/"}) {
        URL_COMPONENTSW parts{};
        parts.dwStructSize = sizeof parts;
        EXPECT_FALSE(InternetCrackUrlW(url, 0, 0, &parts)) << narrow(url);
        EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
    }
}

// A session, connection and request to a test server; closed at the end.
struct OpenRequest {
    OpenRequest(const test::HttpTestServer& server, const char16_t* verb, const char16_t* path) {
        session = InternetOpenW(u"agent/1", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        connection =
            InternetConnectW(session, u"127.0.0.1", static_cast<INTERNET_PORT>(server.port()),
                             nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        LPCWSTR types[] = {u"*/*", nullptr};
        request = HttpOpenRequestW(connection, verb, path, u"HTTP/1.1", u"", types,
                                   INTERNET_FLAG_NO_CACHE_WRITE, 0);
    }
    ~OpenRequest() {
        InternetCloseHandle(request);
        InternetCloseHandle(connection);
        InternetCloseHandle(session);
    }
    std::string read_all() {
        std::string body;
        for (;;) {
            DWORD available = 0;
            if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
                return "(failed)";
            }
            std::string chunk(std::max<DWORD>(available, 1), '\0');
            DWORD read = 0;
            if (!InternetReadFile(request, chunk.data(), static_cast<DWORD>(chunk.size()), &read)) {
                return "(failed)";
            }
            if (read == 0) {
                return body;
            }
            body.append(chunk.data(), read);
        }
    }
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
};

test::HttpTestServer::Handler respond(std::string response) {
    return [response](test::HttpTestConnection& connection) {
        if (!connection.read_request().empty()) {
            connection.write(response);
        }
    };
}

TEST(HttpRequestHandle, SendsWhatTheCallerGaveAndNothingElse) {
    test::HttpTestServer server(respond(test::http_response("201 Created", "made")));
    OpenRequest open(server, u"POST", u"/items?x=1");
    ASSERT_NE(open.request, nullptr);
    ASSERT_TRUE(HttpAddRequestHeadersW(open.request, u"X-One: 1\r\nX-Two: 2\r\n",
                                       static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpAddRequestHeadersW(open.request, u"x-one: replaced", static_cast<DWORD>(-1),
                                       HTTP_ADDREQ_FLAG_REPLACE | HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpAddRequestHeadersW(open.request, u"X-Two:", static_cast<DWORD>(-1),
                                       HTTP_ADDREQ_FLAG_REPLACE));
    std::string body(3000, 'b');
    ASSERT_TRUE(HttpSendRequestW(open.request, nullptr, 0, body.data(), 3000));
    EXPECT_EQ(open.read_all(), "made");

    const std::string head = server.requests().at(0);
    EXPECT_EQ(head.rfind("POST /items?x=1 HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nx-one: replaced\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("X-Two"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: agent/1\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAccept: */*\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Length: 3000\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Expect"), std::string::npos) << head;
    EXPECT_EQ(head.find("Content-Type"), std::string::npos) << head;
}

TEST(HttpRequestHandle, RawHeadersAreNulSeparatedLinesOfTheFinalResponse) {
    test::HttpTestServer server([](test::HttpTestConnection& connection) {
        connection.read_request();
        connection.write("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nA: 1\r\nB:  two\r\n"
                         "Content-Length: 0\r\n\r\n");
    });
    OpenRequest open(server, nullptr, nullptr);
    DWORD size = 0;
    EXPECT_FALSE(HttpQueryInfoW(open.request, HTTP_QUERY_RAW_HEADERS, nullptr, &size, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_STATE) << "nothing sent yet";
    ASSERT_TRUE(HttpSendRequestW(open.request, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(HttpQueryInfoW(open.request, HTTP_QUERY_RAW_HEADERS, nullptr, &size, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    const std::u16string expected(u"HTTP/1.1 200 OK\0A: 1\0B:  two\0Content-Length: 0\0\0", 48);
    ASSERT_EQ(size, expected.size() * 2);
    std::u16string raw(size / 2, u'?');
    ASSERT_TRUE(HttpQueryInfoW(open.request, HTTP_QUERY_RAW_HEADERS, raw.data(), &size, nullptr));
    EXPECT_EQ(raw, expected);
    EXPECT_EQ(size, expected.size() * 2 - 2);
    EXPECT_EQ(open.read_all(), "");
}

TEST(HttpRequestHandle, RefusesTextThatWouldChangeTheRequest) {
    test::HttpTestServer server(respond(test::http_response("200 OK", "")));
    for (const char16_t* path : {u"/a b", u"/a\r\nX: y", u"relative", u"/\u00E9", u"#only"}) {
        OpenRequest open(server, u"GET", path);
        EXPECT_EQ(open.request, nullptr) << narrow(path);
        EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
    }
    for (const char16_t* verb : {u"GET /x", u"G\rET"}) {
        OpenRequest open(server, verb, u"/");
        EXPECT_EQ(open.request, nullptr);
    }
    OpenRequest open(server, u"GET", u"/");
    for (const char16_t* headers :
         {u"X-A: 1\nX-B: 2", u"X-A: 1\rX-B: 2", u"No colon", u"Bad name: 1", u": empty name"}) {
        EXPECT_FALSE(HttpAddRequestHeadersW(open.request, headers, static_cast<DWORD>(-1),
                                            HTTP_ADDREQ_FLAG_ADD))
            << narrow(headers);
        EXPECT_EQ(GetLastError(), ERROR_HTTP_INVALID_HEADER);
    }
    EXPECT_EQ(InternetConnectW(open.session, u"host name", 80, nullptr, nullptr,
                               INTERNET_SERVICE_HTTP, 0, 0),
              nullptr);
    EXPECT_EQ(InternetConnectW(open.session, u"evil.example@127.0.0.1", 80, nullptr, nullptr,
                               INTERNET_SERVICE_HTTP, 0, 0),
              nullptr);
}

TEST(HttpRequestHandle, ALargeBodyArrivesWholeWhateverTheReadSizes) {
    // Far more than the transfer holds unread at a time, with reads below and above that bound.
    std::string body(6 * 1000 * 1000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    }
    test::HttpTestServer server(respond(test::http_response("200 OK", body)));
    OpenRequest open(server, u"GET", u"/large");
    ASSERT_TRUE(HttpSendRequestW(open.request, nullptr, 0, nullptr, 0));
    std::string received;
    for (DWORD size : {DWORD{1}, DWORD{8192}, DWORD{3'000'000}, DWORD{100'000}}) {
        std::string part(size, '\0');
        DWORD read = 0;
        ASSERT_TRUE(InternetReadFile(open.request, part.data(), size, &read));
        EXPECT_EQ(read, size) << "a read waits until its buffer is full";
        received.append(part, 0, read);
    }
    received += open.read_all();
    EXPECT_EQ(received.size(), body.size());
    EXPECT_TRUE(received == body) << "the bytes come in order, none lost or doubled";
}

TEST(HttpRequestHandle, ClosingTheHandleEndsABlockingCallAtOnce) {
    test::HttpTestServer server([](test::HttpTestConnection& connection) {
        connection.read_request();
        connection.hold();
    });
    OpenRequest open(server, u"GET", u"/");
    BOOL sent = TRUE;
    DWORD error = 0;
    std::thread worker([&] {
        sent = HttpSendRequestW(open.request, nullptr, 0, nullptr, 0);
        error = GetLastError();
    });
    while (server.requests().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(InternetCloseHandle(open.request));
    worker.join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(error, ERROR_INTERNET_OPERATION_CANCELLED);
    EXPECT_FALSE(InternetCloseHandle(open.request)) << "a handle closes once";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    open.request = nullptr;
}

TEST(HttpRequestHandle, FailuresCarryTheirErrors) {
    // A port nobody listens on: the server is gone before the request.
    int port = 0;
    {
        test::HttpTestServer gone(respond(""));
        port = gone.port();
    }
    HINTERNET session = InternetOpenW(u"a", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection = InternetConnectW(session, u"127.0.0.1", static_cast<INTERNET_PORT>(port),
                                            nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestW(connection, u"GET", u"/", nullptr, nullptr, nullptr, 0, 0);
    EXPECT_FALSE(HttpSendRequestW(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_FALSE(HttpSendRequestW(connection, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    for (HINTERNET handle : {request, connection, session}) {
        EXPECT_TRUE(InternetCloseHandle(handle));
    }
}

} // namespace
