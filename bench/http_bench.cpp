// A 10 MB download from a server on 127.0.0.1 through the HTTP client (worker thread, chunks of
// at most 8192 bytes handed to the message loop up to eight at a time), and through the internet
// calls alone on one thread in the same chunks, each beside the curl command-line tool fetching
// the same file from the same server in the same run. Only ratios are printed: curl's time divided
// by ours, so above 1.0x is faster than curl.
#include "ce/inet/internet.h"
#include "ce/user/messages.h"
#include "interleaved_runs.h"
#include "platform/active_scheduler.h"
#include "platform/http_request.h"
#include "ratio_reporter.h"
#include "ratio_table.h"
#include "tests/support/http_test_server.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

extern char** environ;

namespace {

// This is ten decimal megabytes, the length of the served body and the exact count that both
// in-process downloads check for.
constexpr int file_size = 10 * 1000 * 1000;

// Takes every chunk as it comes, as a downloader writing to a file would.
class Download : public HTTPRequestListener {
public:
    // The message loop in client_download runs until this is set, and both finished and body set
    // it.
    bool done = false;
    long long received = 0;

    void status(HTTPRequest&, double, const std::u16string&) override {}
    void finished(HTTPRequest&) override { done = true; }
    // The length is not added to received here, so a body that came whole instead of in chunks
    // would end the loop and then fail the size check.
    void body(HTTPRequest&, ByteBuffer) override { done = true; }
    bool chunk(HTTPRequest&, ByteBuffer& chunk) override {
        received += chunk.length();
        return true;
    }
    void header(HTTPRequest&, const std::u16string&, const std::u16string&) override {}
    void content_length(HTTPRequest&, std::int32_t) override {}
    bool content_range(HTTPRequest&, std::int32_t, std::int32_t, std::int32_t) override {
        return false;
    }
};

struct Scene {
    std::filesystem::path root;
    std::unique_ptr<test::HttpTestServer> server;
    std::unique_ptr<CActiveScheduler> scheduler;

    Scene() {
        // mkdtemp replaces the six X characters in place, so the string must be writable and
        // afterwards holds the real directory name. If the call fails, root stays empty and
        // CE_ROOT keeps whatever value it had.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hp-http-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            root = pattern;
            ::setenv("CE_ROOT", pattern.c_str(), 1);
        }
        ::setenv("CE_CONNECTION", "connected", 1);
        // Being static, the body is built once, outside the timed runs, and the handler below can
        // use it without a capture for as long as the server lives.
        static const std::string response =
            test::http_response("200 OK", std::string(file_size, 'z'));
        server = std::make_unique<test::HttpTestServer>([](test::HttpTestConnection& connection) {
            if (!connection.read_request().empty()) {
                connection.write(response);
            }
        });
        scheduler = std::make_unique<CActiveScheduler>(nullptr, u"TessaroClass_Bench");
    }
    ~Scene() {
        // The scheduler goes before the server, and the directory is removed last. The error_code
        // overload keeps a failed removal from throwing out of the destructor.
        scheduler.reset();
        server.reset();
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

Scene& scene() {
    static Scene made;
    return made;
}

void client_download(Scene& s) {
    Download download;
    HTTPRequest request(s.server->wide_url("/file"), u"GET", download, u"bench");
    request.send(ByteBuffer());
    MSG message{};
    // Testing done before GetMessageW matters: once the last callback has run, another call could
    // block with no message left to come. A quit message (0) or an error (-1) also ends the loop.
    while (!download.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    // A transfer cut short would look like a fast one, so a wrong count stops the whole run
    // instead of giving a ratio.
    if (download.received != file_size) {
        std::fprintf(stderr, "client download got %lld bytes\n", download.received);
        std::abort();
    }
}

void internet_calls_download(Scene& s) {
    HINTERNET session = InternetOpenW(u"bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection =
        InternetConnectW(session, u"127.0.0.1", static_cast<INTERNET_PORT>(s.server->port()),
                         nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request =
        HttpOpenRequestW(connection, u"GET", u"/file", u"HTTP/1.1", u"", nullptr, 0, 0);
    long long received = 0;
    if (HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
        static unsigned char chunk[8192];
        DWORD available = 0;
        DWORD read = 0;
        // Each read takes what is available, up to the buffer size: with 20000 bytes waiting it
        // asks for 8192. A read of 0 bytes marks the end of the body.
        while (InternetQueryDataAvailable(request, &available, 0, 0) &&
               InternetReadFile(request, chunk, std::min<DWORD>(available, sizeof chunk), &read) &&
               read > 0) {
            received += read;
        }
    }
    // Handles are closed from the innermost outwards, the request before its connection and the
    // connection before its session.
    for (HINTERNET handle : {request, connection, session}) {
        InternetCloseHandle(handle);
    }
    if (received != file_size) {
        std::fprintf(stderr, "internet calls got %lld bytes\n", received);
        std::abort();
    }
}

void curl_download(Scene& s) {
    const std::string url = s.server->url("/file");
    // With -f an HTTP error becomes a non-zero exit status, which the check below catches. The
    // time measured for curl includes starting its process.
    const char* argv[] = {"curl", "-s", "-f", "-o", "/dev/null", url.c_str(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "curl failed\n");
        std::abort();
    }
}

void print_table(const RatioReporter& times) {
    std::printf("10 MB over HTTP from 127.0.0.1; ratio = curl's time / our time (above 1.0x: "
                "faster)\n");
    RatioTable table;
    table.add("HTTPRequest 10 MB", "curl command 10 MB");
    table.add("internet calls 10 MB", "curl command 10 MB");
    table.print(times);
}

void register_all() {
    // The scene is made here, before any benchmark runs, so starting the server is not timed. It
    // is a static object, so the references captured below stay valid after this function returns.
    Scene& s = scene();
    InterleavedRuns runs;
    runs.add("HTTPRequest 10 MB", [&s] { client_download(s); });
    runs.add("internet calls 10 MB", [&s] { internet_calls_download(s); });
    runs.add("curl command 10 MB", [&s] { curl_download(s); });
    runs.register_rounds();
}

} // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
