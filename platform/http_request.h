// One HTTP or HTTPS request with a body, run on a worker thread once the connection manager has
// brought up an internet connection. Every report reaches the listener on the user-interface
// thread, headers before any body data; after the request is destroyed there are none.
#pragma once

#include "platform/byte_buffer.h"

#include <cstdint>
#include <memory>
#include <string>

class Callback;
class HTTPRequest;
class HTTPRequestImpl;

class HTTPRequestListener {
public:
    // `message` is "ServerBusy", "ServerSendFailed" or "ServerSuccess".
    virtual void status(HTTPRequest& request, double progress, const std::u16string& message) = 0;
    // The request failed and is over.
    virtual void finished(HTTPRequest& request) = 0;
    // The request succeeded: the body parts that `chunk` did not take, joined.
    virtual void body(HTTPRequest& request, ByteBuffer body) = 0;
    // The next part of the body; true when the listener took it, false to have it kept for `body`.
    virtual bool chunk(HTTPRequest& request, ByteBuffer& chunk) = 0;
    // A response header, its name in lower case.
    virtual void header(HTTPRequest& request, const std::u16string& name,
                        const std::u16string& value) = 0;
    virtual void content_length(HTTPRequest& request, std::int32_t length) = 0;
    // True when the listener counts progress within the range, false to count it in the total.
    virtual bool content_range(HTTPRequest& request, std::int32_t first, std::int32_t last,
                               std::int32_t total) = 0;

protected:
    ~HTTPRequestListener() = default;
};

class HTTPRequest {
public:
    // Sets the request up: on failure the request has no implementation and `send` reports it.
    HTTPRequest(const std::u16string& url, const std::u16string& verb,
                HTTPRequestListener& listener, const std::u16string& user_agent);
    // Returns promptly at every step, also while the worker blocks in a platform call or waits
    // for a connection.
    ~HTTPRequest();
    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    // "Name: value" lines separated by CR LF; a refused text ends the request's set-up.
    void add_headers(const std::u16string& headers);
    // Reports 0.0 "ServerBusy" and starts the worker; false (after 1.0 "ServerSendFailed" and
    // `finished`) when the request has no implementation or its worker cannot start.
    bool send(const ByteBuffer& body);

    // The time-out: hand it to a Timer to give the request a time limit. Null without an
    // implementation.
    Callback* timeout();

    const std::u16string& url() const { return url_; }
    HTTPRequestListener& listener() const { return listener_; }

private:
    std::unique_ptr<HTTPRequestImpl> impl_;
    std::u16string url_;
    HTTPRequestListener& listener_;
};
