/*
 * Answers test clients on loopback from one thread: serve accepts a connection, makes the TLS
 * handshake when there is an identity, and runs the test's handler until it returns. A connection
 * keeps bytes that arrive beyond one request for the next read, and logs the head of a complete
 * request in the server under a mutex, since that log may be read from another thread meanwhile.
 * Stopping rests on a pipe that both the accept loop and a held connection poll.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace test {
namespace {

SSL* ssl_of(void* ssl) {
    return static_cast<SSL*>(ssl);
}

// The match begins at the line break, so a longer header name that ends in the same words does not
// count. The 17 skips the break, the name and its colon; strtoul passes over the space. Without
// the header the body is taken as 0 bytes.
std::size_t content_length_of(std::string_view head) {
    std::string lower(head);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

} // namespace

TlsIdentity::TlsIdentity() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name because the certificate signs itself; with CA:TRUE
    // below, a client can load it as its own trust root.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields and extensions, so it comes after the last of them.
    X509_sign(certificate, key, EVP_sha256());

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to both, so they can be freed below while it lives on.
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    context_ = context;

    std::string pattern = (std::filesystem::temp_directory_path() / "hp-ca-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        throw std::runtime_error("cannot make the certificate file");
    }
    certificate_file_ = pattern;
    FILE* file = ::fdopen(fd, "w");
    PEM_write_X509(file, certificate);
    std::fclose(file);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

TlsIdentity::~TlsIdentity() {
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
    std::error_code error;
    std::filesystem::remove(certificate_file_, error);
}

long HttpTestConnection::receive(char* buffer, std::size_t size) {
    if (ssl_ != nullptr) {
        return SSL_read(ssl_of(ssl_), buffer, static_cast<int>(size));
    }
    return ::recv(fd_, buffer, size, 0);
}

// Reads up to the blank line, then until the body is whole. For "GET / HTTP/1.1" without headers
// the blank line is found at 14, so total is 14 + 4 + 0 = 18, and later bytes stay in received_. A
// peer that closes midway leaves no entry in the log.
std::string HttpTestConnection::read_request() {
    char buffer[4096];
    std::size_t head_end;
    while ((head_end = received_.find("\r\n\r\n")) == std::string::npos) {
        const long count = receive(buffer, sizeof buffer);
        if (count <= 0) {
            return {};
        }
        received_.append(buffer, static_cast<std::size_t>(count));
    }
    const std::size_t total = head_end + 4 + content_length_of(received_.substr(0, head_end + 2));
    while (received_.size() < total) {
        const long count = receive(buffer, sizeof buffer);
        if (count <= 0) {
            return {};
        }
        received_.append(buffer, static_cast<std::size_t>(count));
    }
    std::string request = received_.substr(0, total);
    received_.erase(0, total);
    std::lock_guard lock(server_.mutex_);
    server_.requests_.push_back(request.substr(0, head_end + 4));
    return request;
}

// One call may take only part of the bytes, so the loop sends the rest. MSG_NOSIGNAL makes a
// closed plain socket a false result instead of a SIGPIPE.
bool HttpTestConnection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const long count =
            ssl_ != nullptr ? SSL_write(ssl_of(ssl_), bytes.data(), static_cast<int>(bytes.size()))
                            : ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Takes bytes from the socket itself, under TLS too, so it belongs at the end of a handler.
void HttpTestConnection::hold() {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        char byte;
        // A closed socket also polls as readable; peeking tells the two apart without taking data.
        if (fds[0].revents != 0 && ::recv(fd_, &byte, 1, MSG_PEEK) <= 0) {
            return;
        }
        if (fds[0].revents != 0) {
            // Data the test does not read: drop it and keep holding.
            char buffer[4096];
            if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) {
                return;
            }
        }
    }
}

HttpTestServer::HttpTestServer(Handler handler, const TlsIdentity* identity)
    : handler_(std::move(handler))
    , identity_(identity) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the zeroed address is 0, so bind picks a free one and getsockname writes it
    // back.
    if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listen_fd_, 16) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(stop_fds_, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot start the test server");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because serve uses the listening socket and the pipe at once.
    thread_ = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer() {
    // The byte is never read, so the pipe stays readable and stops first hold, then the accept
    // loop. The join waits for the running handler to return; only then are the descriptors
    // closed.
    const char byte = 1;
    if (::write(stop_fds_[1], &byte, 1) != 1) {
        std::abort();
    }
    thread_.join();
    ::close(listen_fd_);
    ::close(stop_fds_[0]);
    ::close(stop_fds_[1]);
}

std::string HttpTestServer::url(std::string_view path) const {
    return std::string(identity_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           std::string(path);
}

std::u16string HttpTestServer::wide_url(std::string_view path) const {
    const std::string text = url(path);
    return std::u16string(text.begin(), text.end());
}

std::vector<std::string> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_fds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0) {
            return;
        }
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Counted before the handshake, so a client that refuses the certificate counts too.
        ++connections_;
        SSL* ssl = nullptr;
        if (identity_ != nullptr) {
            ssl = SSL_new(static_cast<SSL_CTX*>(identity_->context()));
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) != 1) {
                SSL_free(ssl);
                ::close(fd);
                continue;
            }
        }
        HttpTestConnection connection(*this, fd, ssl, stop_fds_[0]);
        // The handler reads the request itself; what it read is kept for the test.
        handler_(connection);
        if (ssl != nullptr) {
            // Sends the TLS close notice. SSL_free leaves the descriptor open, hence the close
            // below.
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        ::close(fd);
    }
}

// The extra headers go in unchanged, so each of their lines must bring its own line break, or
// Content-Length would run into the last one.
std::string http_response(std::string_view status, std::string_view body,
                          std::string_view extra_headers) {
    std::string response = "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(extra_headers) +
                           "Content-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n";
    response += body;
    return response;
}

} // namespace test
