// One HTTP exchange on libcurl, driven by the thread that calls it: `send` until the response
// headers are in, `wait_available` and `read` while the body comes. `abort` may be called from any
// other thread and ends a call under way at once. Results are device error codes (0 for success).
#pragma once

#include "ce/kernel/win_types.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace ce {

struct HttpExchange {
    std::string url; // scheme, host, port and the path as sent
    std::string verb;
    bool http_1_0 = false;
    std::vector<std::string> header_lines; // "Name: value"
    std::string user_agent;
    std::string body;
};

class HttpTransfer {
public:
    HttpTransfer();
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    DWORD send(const HttpExchange& exchange);
    // The status line and header lines of the final response, without their line ends.
    const std::vector<std::string>& response_lines() const { return lines_; }
    bool response_in() const { return headers_done_; }

    // Bytes that can be read without waiting; 0 once the body has ended.
    DWORD wait_available(std::size_t& available);
    DWORD read(void* buffer, std::size_t size, std::size_t& count);

    void abort();

private:
    // Runs the transfer until `wanted` body bytes are unread (with 0: until the response's headers
    // are in), it ends, or it is aborted.
    void drive(std::size_t wanted);
    std::size_t unread() const { return pending_.size() - pending_start_; }
    // How much unread body on_body takes before it pauses the transfer.
    std::size_t room() const;
    DWORD failure() const;

    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);

    void* easy_ = nullptr;  // CURL*
    void* multi_ = nullptr; // CURLM*
    void* header_list_ = nullptr;
    std::string ca_file_;
    std::string body_;
    std::vector<std::string> lines_;
    bool headers_done_ = false;
    bool started_ = false;
    bool finished_ = false;
    int result_ = 0; // CURLcode of the finished transfer
    std::string pending_;
    std::size_t pending_start_ = 0;
    std::size_t wanted_ = 0;
    bool paused_ = false;
    std::atomic<bool> aborted_{false};
};

} // namespace ce
