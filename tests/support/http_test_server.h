// A small HTTP server for tests and benchmarks on 127.0.0.1 (a port the system picks), plain or
// TLS with a certificate made when the identity is made. Connections are served one at a time on
// the server's thread by the handler the test gives.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test {

// A self-signed certificate for 127.0.0.1 and its key, made afresh; the certificate is also
// written as a PEM file (for CE_CA_FILE), removed with the identity.
class TlsIdentity {
public:
    TlsIdentity();
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    const std::filesystem::path& certificate_file() const { return certificate_file_; }
    void* context() const { return context_; } // SSL_CTX*

private:
    void* context_ = nullptr;
    std::filesystem::path certificate_file_;
};

class HttpTestServer;

class HttpTestConnection {
public:
    // The request's head and body (by its Content-Length); empty when the peer went away first.
    std::string read_request();
    bool write(std::string_view bytes);
    // Waits until the peer closes the connection or the server stops.
    void hold();

private:
    friend class HttpTestServer;
    HttpTestConnection(HttpTestServer& server, int fd, void* ssl, int stop_fd)
        : server_(server)
        , fd_(fd)
        , ssl_(ssl)
        , stop_fd_(stop_fd) {}
    long receive(char* buffer, std::size_t size);

    HttpTestServer& server_;
    int fd_;
    void* ssl_;
    int stop_fd_;
    std::string received_;
};

class HttpTestServer {
public:
    using Handler = std::function<void(HttpTestConnection&)>;

    // Plain HTTP, or TLS with `identity` (which must outlive the server).
    explicit HttpTestServer(Handler handler, const TlsIdentity* identity = nullptr);
    // Stops serving: a handler that holds its connection is released.
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path, or https for a TLS server.
    std::string url(std::string_view path) const;
    std::u16string wide_url(std::string_view path) const;
    // The heads of the requests read so far, in order.
    std::vector<std::string> requests() const;
    int connections() const { return connections_; }

private:
    friend class HttpTestConnection;
    void serve();

    Handler handler_;
    const TlsIdentity* identity_;
    int listen_fd_ = -1;
    int stop_fds_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// "HTTP/1.1 <status>\r\n" + the header lines + "Content-Length" + the body.
std::string http_response(std::string_view status, std::string_view body,
                          std::string_view extra_headers = {});

} // namespace test
