/*
 * Sends requests to a local test server and checks the reports that reach the listener, written
 * down as lines of text. A worker thread does the transfer and hands its reports over through the
 * message loop, so a test has to pump messages until the last report, "finished" or "body", has
 * come. The fixture provides the scratch device, the connection state and the scheduler before a
 * request is made. The last group destroys requests at different points of the transfer and checks
 * that the listener hears nothing more.
 */
#include "platform/http_request.h"

#include "ce/kernel/threads.h"
#include "ce/user/messages.h"
#include "platform/active_scheduler.h"
#include "platform/callback.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/timer.h"
#include "tests/support/device_log.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Cuts each unit down to one char, which keeps the text intact for ASCII alone.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Three decimals make progress values comparable as text: 8192 / 20000 = 0.4096 becomes "0.410".
std::string progress_text(double progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", progress);
    return text;
}

// Writes down every report as one line of text, and keeps the body bytes it was given.
class Recorder : public HTTPRequestListener {
public:
    std::vector<std::string> events;
    // The answer that chunk() gives. With true the listener has taken the bytes, and the final
    // body comes without them.
    bool take_chunks = false;
    // The answer that content_range() gives: true measures progress against the part sent, false
    // against the whole file.
    bool count_within_range = false;
    std::string chunk_bytes;
    ByteBuffer body_bytes;
    // Runs inside the chunk report, after the bytes are stored, so a test can act in the middle of
    // a report, even by destroying the request.
    std::function<void()> on_chunk;

    void status(HTTPRequest&, double progress, const std::u16string& message) override {
        events.push_back("status " + progress_text(progress) + " " + narrow(message));
    }
    void finished(HTTPRequest&) override { events.push_back("finished"); }
    void body(HTTPRequest&, ByteBuffer body) override {
        events.push_back("body " + std::to_string(body.length()));
        body_bytes = body;
    }
    bool chunk(HTTPRequest&, ByteBuffer& chunk) override {
        events.push_back("chunk " + std::to_string(chunk.length()));
        chunk_bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.length());
        if (on_chunk) {
            on_chunk();
        }
        return take_chunks;
    }
    void header(HTTPRequest&, const std::u16string& name, const std::u16string& value) override {
        events.push_back("header " + narrow(name) + ": " + narrow(value));
    }
    void content_length(HTTPRequest&, std::int32_t length) override {
        events.push_back("content_length " + std::to_string(length));
    }
    bool content_range(HTTPRequest&, std::int32_t first, std::int32_t last,
                       std::int32_t total) override {
        events.push_back("content_range " + std::to_string(first) + " " + std::to_string(last) +
                         " " + std::to_string(total));
        return count_within_range;
    }

    // A request ends with exactly one of two reports, "finished" or "body N", so looking at the
    // last event is enough. The blank after "body" is part of the prefix that is compared.
    bool over() const {
        return !events.empty() &&
               (events.back() == "finished" || events.back().rfind("body ", 0) == 0);
    }
    // Counts events equal to the whole line, not those that merely contain it.
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

std::string bytes_of(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length());
}

// Adding k / 251 shifts the letters every 251 bytes, so a lost, repeated or swapped chunk shows
// up. Byte 0 is 'a', for example, while byte 8192 is 'u': (57344 + 32) % 26 = 20.
std::string pattern_body(int size) {
    std::string body(static_cast<std::size_t>(size), '\0');
    for (int k = 0; k < size; ++k) {
        body[k] = static_cast<char>('a' + (k * 7 + k / 251) % 26);
    }
    return body;
}

test::HttpTestServer::Handler respond(std::string response) {
    // The handler keeps its own copy of the response, because the server calls it after this
    // function has returned. An empty request gets no answer.
    return [response](test::HttpTestConnection& connection) {
        if (!connection.read_request().empty()) {
            connection.write(response);
        }
    };
}

class HttpRequests : public testing::Test {
protected:
    // Handles the messages that are waiting and returns once the queue is empty; it does not block
    // for new ones.
    void pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    // Runs the message loop until `done` holds; false after 30 s without it.
    bool pump_until(const std::function<bool()>& done) {
        const auto give_up = Clock::now() + 30s;
        // The condition is tested before pumping, so one that already holds returns without
        // dispatching another message.
        while (!done()) {
            if (Clock::now() > give_up) {
                return false;
            }
            pump();
            // The short sleep leaves time to the worker and the server instead of spinning.
            Sleep(1);
        }
        return true;
    }
    // Runs the loop for a fixed time, which gives a late report the chance to arrive in tests that
    // expect none.
    void pump_for(std::chrono::milliseconds time) {
        const auto end = Clock::now() + time;
        while (Clock::now() < end) {
            pump();
            Sleep(1);
        }
    }
    // Sends a GET to `url` and runs the loop until the request is over.
    void fetch(const std::u16string& url, Recorder& recorder) {
        // The request lives no longer than this call, so what the caller can examine afterwards is
        // the recorder.
        HTTPRequest request(url, u"GET", recorder, u"Hearthpane-test");
        request.send(ByteBuffer());
        ASSERT_TRUE(pump_until([&] { return recorder.over(); }));
    }

    test::ScratchDevice device;
    test::ScopedEnv connection{"CE_CONNECTION", "connected"};
    // Members are built in order and destroyed in reverse, so the device and the connection
    // setting are there for the scheduler's whole life.
    CActiveScheduler scheduler{nullptr, u"TessaroClass_Test"};
};

TEST_F(HttpRequests, BodyComesInChunksOfAtMost8192WithProgressAfterEach) {
    // Also a body far longer than the chunks that one hand-over to the loop carries.
    for (const int size : {20000, 300000}) {
        SCOPED_TRACE(size);
        const std::string body = pattern_body(size);
        test::HttpTestServer server(respond(test::http_response("200 OK", body)));
        Recorder recorder;
        fetch(server.wide_url("/file"), recorder);
        // Header lines are dropped so that the fixed indexes below count the remaining reports
        // alone.
        std::erase_if(recorder.events,
                      [](const std::string& e) { return e.rfind("header ", 0) == 0; });

        // Four opening reports and two closing ones make the least that the indexes below rely on.
        ASSERT_GE(recorder.events.size(), 6u);
        EXPECT_EQ(recorder.events[0], "status 0.000 ServerBusy");
        EXPECT_EQ(recorder.events[1], "content_length " + std::to_string(size));
        // The empty first chunk comes before any read; its progress is 0.
        EXPECT_EQ(recorder.events[2], "chunk 0");
        EXPECT_EQ(recorder.events[3], "status 0.000 ServerBusy");
        int counted = 0;
        std::size_t k = 4;
        // From index 4 the reports come in pairs, a chunk and then its status. The loop stops at
        // the first line that is not a chunk, the closing success status.
        for (; k + 1 < recorder.events.size() && recorder.events[k].rfind("chunk ", 0) == 0;
             k += 2) {
            const int length = std::stoi(recorder.events[k].substr(6));
            EXPECT_GT(length, 0);
            EXPECT_LE(length, 8192);
            counted += length;
            // Chunks may be shorter than 8192, so the expected progress comes from the bytes
            // counted so far, not from the number of chunks.
            EXPECT_EQ(recorder.events[k + 1],
                      "status " + progress_text(static_cast<double>(counted) / size) +
                          " ServerBusy");
        }
        EXPECT_EQ(counted, size);
        // For 20000 bytes, 20000 / 8192 + 1 = 3 chunks are the fewest possible, so k must have
        // reached at least 4 + 2 * 3 = 10. Short reads can only raise it.
        EXPECT_GE(k, 4u + 2 * (size / 8192 + 1)) << "at least " << size / 8192 + 1 << " chunks";
        // As the listener took none of the chunks, the closing body carries all the bytes again.
        EXPECT_EQ(std::vector<std::string>(recorder.events.begin() + k, recorder.events.end()),
                  (std::vector<std::string>{"status 1.000 ServerSuccess",
                                            "body " + std::to_string(size)}));
        EXPECT_EQ(server.requests().at(0).rfind("GET /file HTTP/1.1\r\n", 0), 0u);
        EXPECT_EQ(bytes_of(recorder.body_bytes), body);
        EXPECT_EQ(recorder.chunk_bytes, body);
    }
}

TEST_F(HttpRequests, ListenerTakingEveryChunkGetsAnEmptyBody) {
    const std::string body = pattern_body(12000);
    test::HttpTestServer server(respond(test::http_response("200 OK", body)));
    Recorder recorder;
    recorder.take_chunks = true;
    fetch(server.wide_url("/"), recorder);
    // The closing report still comes, with length 0, so a listener can wait for it whether or not
    // it takes the chunks.
    EXPECT_EQ(recorder.events.back(), "body 0");
    EXPECT_EQ(recorder.chunk_bytes, body);
}

TEST_F(HttpRequests, ContentRangeCountsProgressAsTheListenerAsks) {
    const std::string part = pattern_body(100);
    test::HttpTestServer server(respond(
        test::http_response("206 Partial Content", part, "Content-Range: bytes 100-199/1000\r\n")));
    struct Case {
        bool within_range;
        std::string last_progress;
    };
    // The part holds 100 bytes starting at 100 of 1000. Counted over the whole file the end is
    // (100 + 100) / 1000 = 0.200; counted within the range it is 100 / 100 = 1.000.
    for (const Case& c :
         {Case{false, "status 0.200 ServerBusy"}, Case{true, "status 1.000 ServerBusy"}}) {
        Recorder recorder;
        recorder.count_within_range = c.within_range;
        fetch(server.wide_url("/part"), recorder);
        EXPECT_EQ(recorder.count("content_range 100 199 1000"), 1);
        // The range hides the content length, which comes after it.
        EXPECT_EQ(recorder.count("content_length 100"), 0);
        // The header itself is still reported, though the separate content_length report is not.
        EXPECT_EQ(recorder.count("header content-length: 100"), 1);
        const std::size_t n = recorder.events.size();
        ASSERT_GE(n, 4u);
        // The last three events are the progress after the final chunk, the closing status and the
        // body, so n - 3 is the progress to compare.
        EXPECT_EQ(recorder.events[n - 3], c.last_progress);
        // The body holds the bytes that came, not the range's start on top of them.
        EXPECT_EQ(recorder.events[n - 1], "body 100");
        EXPECT_EQ(bytes_of(recorder.body_bytes), part);
    }
}

TEST_F(HttpRequests, HeaderNamesAreLoweredAndLinesWithoutABlankAreIgnored) {
    test::HttpTestServer server(respond(
        "HTTP/1.1 200 OK\r\nCoNtEnT-LeNgTh: 5\r\nX-Custom: Mixed Value\r\nX-Tight:novalue\r\n"
        "Connection: close\r\n\r\nhello"));
    Recorder recorder;
    fetch(server.wide_url("/"), recorder);
    EXPECT_EQ(recorder.count("content_length 5"), 1);
    // The name is lowered but the value keeps its capitals.
    EXPECT_EQ(recorder.count("header x-custom: Mixed Value"), 1);
    for (const std::string& event : recorder.events) {
        // X-Tight has no blank after its colon, so no report may mention it in any form.
        EXPECT_EQ(event.find("tight"), std::string::npos) << event;
    }
    EXPECT_EQ(bytes_of(recorder.body_bytes), "hello");
}

TEST_F(HttpRequests, FailedSetUpReportsThreeTimesAndSendReturnsFalse) {
    for (const char16_t* url : {u"no url at all", u"http://", u"http://bad host/"}) {
        Recorder recorder;
        HTTPRequest request(url, u"GET", recorder, u"Hearthpane-test");
        // There is no timeout callback when the set-up failed, so a caller must test for null
        // before building a timer on it.
        EXPECT_EQ(request.timeout(), nullptr);
        EXPECT_FALSE(request.send(ByteBuffer()));
        // The message loop is not run here: the reports have been made by the time send returns.
        EXPECT_EQ(recorder.events,
                  (std::vector<std::string>{"status 0.000 ServerBusy",
                                            "status 1.000 ServerSendFailed", "finished"}));
    }
}

TEST_F(HttpRequests, ConnectionManagerStatesDecideWhetherTheRequestGoesOut) {
    test::HttpTestServer server(respond(test::http_response("200 OK", "ok")));
    struct Case {
        const char* setting;
        const char* last_event;
    };
    // A connection that comes up after a while and a missing connection manager both let the
    // request out; of these states, disconnected alone ends it.
    for (const Case& c : {Case{"connected", "body 2"}, Case{"connecting:300", "body 2"},
                          Case{"disconnected", "finished"}, Case{"absent", "body 2"}}) {
        test::ScopedEnv state("CE_CONNECTION", c.setting);
        // The server serves all the cases, so its count of connections is compared with the one
        // before this request.
        const int before = server.connections();
        Recorder recorder;
        fetch(server.wide_url("/"), recorder);
        EXPECT_EQ(recorder.events.back(), c.last_event) << c.setting;
        EXPECT_EQ(server.connections() - before, std::string(c.last_event) == "finished" ? 0 : 1)
            << c.setting;
    }
}

TEST_F(HttpRequests, ErrorStatusReportsServerBusyThenFinished) {
    test::HttpTestServer server(respond(test::http_response("404 Not Found", "no such page")));
    Recorder recorder;
    fetch(server.wide_url("/missing"), recorder);
    const std::vector<std::string> end(recorder.events.end() - 2, recorder.events.end());
    // An error status ends in "finished" and not "body", and its status text is ServerBusy, unlike
    // the ServerSendFailed of a broken transfer.
    EXPECT_EQ(end, (std::vector<std::string>{"status 1.000 ServerBusy", "finished"}));
    for (const std::string& event : recorder.events) {
        // The server did send a page with the 404, yet not even the empty first chunk may be
        // reported.
        EXPECT_NE(event.rfind("chunk", 0), 0u) << "no body after an error status";
    }
}

TEST_F(HttpRequests, ServerClosingMidBodyFailsTheRequest) {
    const std::string full = test::http_response("200 OK", pattern_body(20000));
    // Cutting 15000 bytes off the end leaves the headers, which still announce 20000, and the
    // first 5000 bytes of the body.
    test::HttpTestServer server(respond(full.substr(0, full.size() - 15000)));
    Recorder recorder;
    fetch(server.wide_url("/"), recorder);
    const std::vector<std::string> end(recorder.events.end() - 2, recorder.events.end());
    EXPECT_EQ(end, (std::vector<std::string>{"status 1.000 ServerSendFailed", "finished"}));
    // The bytes that arrived before the break were still handed over as chunks, so a listener that
    // stores chunks can hold part of a body when the request fails.
    EXPECT_EQ(recorder.chunk_bytes.size(), 5000u);
}

// Reads the request and writes nothing back, which leaves the client waiting for the first byte of
// an answer.
test::HttpTestServer::Handler never_answer() {
    return [](test::HttpTestConnection& connection) {
        connection.read_request();
        connection.hold();
    };
}

TEST_F(HttpRequests, ServerThatNeverAnswersIsEndedByTheTimeout) {
    test::HttpTestServer server(never_answer());
    Recorder recorder;
    HTTPRequest request(server.wide_url("/"), u"GET", recorder, u"Hearthpane-test");
    ASSERT_NE(request.timeout(), nullptr);
    // The timer is declared after the request, so it is destroyed first, before the request whose
    // callback it was given.
    Timer timeout(*request.timeout());
    ASSERT_TRUE(request.send(ByteBuffer()));
    timeout.start(0.3);
    ASSERT_TRUE(pump_until([&] { return recorder.over(); }));
    // The loop runs on after the end so that a second set of reports, from a worker that notices
    // the timeout late, would show in the exact comparison below.
    pump_for(200ms);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"status 0.000 ServerBusy", "status 1.000 ServerSendFailed",
                                        "finished"}));
}

TEST_F(HttpRequests, TimeoutAfterTheEndReportsNothing) {
    test::HttpTestServer server(respond(test::http_response("200 OK", "done")));
    Recorder recorder;
    HTTPRequest request(server.wide_url("/"), u"GET", recorder, u"Hearthpane-test");
    request.send(ByteBuffer());
    ASSERT_TRUE(pump_until([&] { return recorder.over(); }));
    const auto events = recorder.events;
    // Calls the callback by hand, as a timer would that fires after the request is already over.
    request.timeout()->invoke(nullptr, nullptr);
    pump_for(50ms);
    EXPECT_EQ(recorder.events, events);
}

TEST_F(HttpRequests, SendingAgainCannotStartAWorkerAndSaysSo) {
    test::HttpTestServer server(respond(test::http_response("200 OK", "once")));
    Recorder recorder;
    {
        HTTPRequest request(server.wide_url("/"), u"GET", recorder, u"Hearthpane-test");
        request.send(ByteBuffer());
        ASSERT_TRUE(pump_until([&] { return recorder.over(); }));
        // Clears the first run's reports, so that the comparison below sees those of the second
        // send alone.
        recorder.events.clear();
        // The first worker has not been joined, so no second one starts.
        EXPECT_FALSE(request.send(ByteBuffer()));
        EXPECT_EQ(recorder.events,
                  (std::vector<std::string>{"status 0.000 ServerBusy",
                                            "status 1.000 ServerSendFailed", "finished"}));
    }
    pump_for(50ms);
    // The request is gone by now, and its destruction must not have added a fourth report.
    EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(HttpRequests, TlsIsCheckedAgainstTheTrustStoreAndTheDeviceCaFile) {
    const test::TlsIdentity identity;
    test::HttpTestServer server(respond(test::http_response("200 OK", "secure")), &identity);
    {
        // With no extra CA file named, the test server's certificate has nothing to vouch for it,
        // and the request ends like any failed send.
        test::ScopedEnv no_extra("CE_CA_FILE", std::nullopt);
        Recorder recorder;
        fetch(server.wide_url("/"), recorder);
        EXPECT_EQ(recorder.events.back(), "finished") << "an untrusted certificate is refused";
        EXPECT_EQ(recorder.count("status 1.000 ServerSendFailed"), 1);
    }
    {
        // The server and its certificate are the same as before; naming the certificate in this
        // variable is what lets the request through.
        test::ScopedEnv extra("CE_CA_FILE", identity.certificate_file().string());
        Recorder recorder;
        fetch(server.wide_url("/"), recorder);
        EXPECT_EQ(recorder.events.back(), "body 6");
        EXPECT_EQ(bytes_of(recorder.body_bytes), "secure");
    }
}

TEST_F(HttpRequests, EscapedLineBreaksInTheUrlStayEscaped) {
    test::HttpTestServer server(respond(test::http_response("200 OK", "")));
    Recorder recorder;
    // Decoded, %0d%0a would end the request line early and turn the rest into a header line of its
    // own. The escapes must reach the server as they were written, down to their lower-case
    // digits.
    fetch(server.wide_url("/a%0d%0aX-Injected:%20yes?q=%0A"), recorder);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /a%0d%0aX-Injected:%20yes?q=%0A HTTP/1.1\r\n", 0), 0u)
        << requests[0];
    EXPECT_EQ(requests[0].find("\r\nX-Injected"), std::string::npos);
}

TEST_F(HttpRequests, NonAsciiUrlsGoOutEscapedHoweverLong) {
    test::HttpTestServer server(respond(test::http_response("200 OK", "found")));
    std::u16string path = u"/";
    for (int k = 0; k < 40; ++k) {
        // The sign is E2 82 AC in UTF-8 and each byte becomes three characters, so the path grows
        // from 41 units to 1 + 40 * 9 = 361.
        path += u"\u20AC"; // nine units once escaped
    }
    Recorder recorder;
    fetch(server.wide_url("") + path, recorder);
    EXPECT_EQ(recorder.events.back(), "body 5");
    std::string escaped = "GET /";
    for (int k = 0; k < 40; ++k) {
        escaped += "%E2%82%AC";
    }
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind(escaped + " HTTP/1.1\r\n", 0), 0u);
}

TEST_F(HttpRequests, SecretHeaderValuesNeverReachTheLog) {
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    test::HttpTestServer server(respond(test::http_response(
        "200 OK", "",
        "Set-Cookie: session=cookie-secret\r\nAuthorization: Bearer token-secret\r\n"
        "X-Plain: visible-value\r\n")));
    Recorder recorder;
    fetch(server.wide_url("/"), recorder);
    // The listener gets the full value; it is held back from the log alone.
    EXPECT_EQ(recorder.count("header set-cookie: session=cookie-secret"), 1);
    // The log is read from its file next, so what is still buffered has to be written out first.
    get_log().flush();
    const std::string log = test::log_text(device, "platform_tests");
    // Finding this value shows that the log was on and headers were written to it; without that,
    // the missing secrets below would prove nothing.
    EXPECT_NE(log.find("HTTP Header x-plain: visible-value\n"), std::string::npos) << log;
    // The name of a secret header is still logged, without its value.
    EXPECT_NE(log.find("HTTP Header set-cookie: "), std::string::npos);
    EXPECT_EQ(log.find("cookie-secret"), std::string::npos);
    EXPECT_EQ(log.find("token-secret"), std::string::npos);
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0));
}

// Destroying the request while the worker is at a given point: the destructor returns without
// waiting for the server or the connection, and no report comes after it.
class DestroyedRequests : public HttpRequests {
protected:
    // Takes the request over, so the reset below runs its destructor while the recorder is still
    // alive.
    void destroy_and_check(std::unique_ptr<HTTPRequest> request, Recorder& recorder) {
        // Copied before the destructor runs, so a report made during destruction fails the
        // comparison just as a later one does.
        const auto events = recorder.events;
        const auto start = Clock::now();
        request.reset();
        // Far below the platform's own time limits (30 s of silence, 60 s to connect), which
        // a destructor that waited for the worker would sit out.
        EXPECT_LT(Clock::now() - start, 10s);
        // Pumps whatever the worker had already queued; those messages must not reach the listener
        // any more.
        pump_for(100ms);
        EXPECT_EQ(recorder.events, events);
    }
};

TEST_F(DestroyedRequests, WhileTheConnectionManagerConnects) {
    // The state stays at connecting, so the request is still waiting for the connection when it is
    // destroyed 250 ms later. No server is set up because the request is not meant to get that
    // far.
    test::ScopedEnv state("CE_CONNECTION", "connecting");
    Recorder recorder;
    auto request = std::make_unique<HTTPRequest>(u"http://127.0.0.1:9/", u"GET", recorder, u"t");
    request->send(ByteBuffer());
    pump_for(250ms);
    destroy_and_check(std::move(request), recorder);
}

TEST_F(DestroyedRequests, WhileThePlatformWaitsForTheServer) {
    test::HttpTestServer server(never_answer());
    Recorder recorder;
    auto request = std::make_unique<HTTPRequest>(server.wide_url("/"), u"GET", recorder, u"t");
    request->send(ByteBuffer());
    // Once the server has recorded the request, the worker has sent it and has nothing to do but
    // wait for an answer.
    ASSERT_TRUE(pump_until([&] { return server.requests().size() == 1; }));
    destroy_and_check(std::move(request), recorder);
}

TEST_F(DestroyedRequests, WhileTheWorkerWaitsForTheUserInterface) {
    test::HttpTestServer server(respond(test::http_response("200 OK", pattern_body(30000))));
    Recorder recorder;
    auto request = std::make_unique<HTTPRequest>(server.wide_url("/"), u"GET", recorder, u"t");
    request->send(ByteBuffer());
    // The headers are handed over and wait in the queue, taken by nobody.
    ASSERT_TRUE(pump_until([&] { return server.requests().size() == 1; }));
    // This has to be a plain sleep: pumping here would take the headers off the queue and let the
    // worker go on to the body.
    Sleep(100);
    destroy_and_check(std::move(request), recorder);
}

TEST_F(DestroyedRequests, WhileTheWorkerReadsTheBody) {
    test::HttpTestServer server([](test::HttpTestConnection& connection) {
        connection.read_request();
        const std::string full = test::http_response("200 OK", pattern_body(20000));
        // Sends the headers and 5000 of the 20000 bytes, then keeps the connection open, so the
        // worker waits for the rest and sees no end.
        connection.write(full.substr(0, full.size() - 15000));
        connection.hold();
    });
    Recorder recorder;
    auto request = std::make_unique<HTTPRequest>(server.wide_url("/"), u"GET", recorder, u"t");
    request->send(ByteBuffer());
    ASSERT_TRUE(pump_until([&] { return recorder.chunk_bytes.size() == 5000; }));
    // All the bytes sent have been reported by now; the extra time lets the worker get back into
    // its next read.
    pump_for(50ms);
    destroy_and_check(std::move(request), recorder);
}

TEST_F(DestroyedRequests, FromTheListenersOwnReport) {
    test::HttpTestServer server(respond(test::http_response("200 OK", pattern_body(20000))));
    Recorder recorder;
    auto request = std::make_unique<HTTPRequest>(server.wide_url("/"), u"GET", recorder, u"t");
    recorder.on_chunk = [&] {
        // The first chunk is empty and comes before any read, so the request is destroyed at the
        // first chunk with bytes. This happens inside the request's own call to the listener, so
        // the code that made the call must not touch the request once the listener returns.
        if (!recorder.chunk_bytes.empty()) {
            request.reset();
        }
    };
    request->send(ByteBuffer());
    ASSERT_TRUE(pump_until([&] { return request == nullptr; }));
    const auto events = recorder.events;
    pump_for(100ms);
    EXPECT_EQ(recorder.events, events);
    // The chunk that destroyed the request stays the last event: no status follows it, nor a body
    // or "finished".
    EXPECT_EQ(recorder.events.back().rfind("chunk ", 0), 0u);
}

} // namespace
