#include "ce/inet/http_transfer.h"

#include "ce/inet/internet.h"
#include "ce/kernel/last_error.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace ce {
namespace {

// How long a connection may take, and how long a response may stay silent, before the call fails
// with ERROR_INTERNET_TIMEOUT.
constexpr long connect_timeout_ms = 60'000;
constexpr long silent_seconds = 30;
// The longest single wait for the sockets; an abort wakes the wait at once.
constexpr int poll_ms = 1000;
// libcurl reads the socket in pieces of this size, each handed to the body at once.
constexpr long receive_buffer_bytes = 256 * 1024;
// Unread body held here at most (or what the current call waits for, when that is more): libcurl
// goes on reading while the socket has data, so without a bound a fast server's whole response
// would pile up in memory before the caller read any of it.
constexpr std::size_t pending_limit_bytes = 4 * receive_buffer_bytes;

CURL* easy_of(void* handle) {
    return static_cast<CURL*>(handle);
}
CURLM* multi_of(void* handle) {
    return static_cast<CURLM*>(handle);
}

void initialise_curl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Adds the device's extra CA file to the store that libcurl filled from the host's trust store.
CURLcode add_ca_file(CURL*, void* ssl_context, void* file) {
    auto* context = static_cast<SSL_CTX*>(ssl_context);
    if (SSL_CTX_load_verify_locations(context, static_cast<const char*>(file), nullptr) != 1) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

DWORD error_of(int code) {
    switch (static_cast<CURLcode>(code)) {
    case CURLE_OK:
        return ERROR_SUCCESS;
    case CURLE_COULDNT_RESOLVE_HOST:
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_INTERNET_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR:
        return ERROR_INTERNET_SECURE_FAILURE;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_WEIRD_SERVER_REPLY:
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return ERROR_INTERNET_INVALID_URL;
    default:
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

} // namespace

HttpTransfer::HttpTransfer() {
    initialise_curl();
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
}

HttpTransfer::~HttpTransfer() {
    if (started_) {
        curl_multi_remove_handle(multi_of(multi_), easy_of(easy_));
    }
    curl_multi_cleanup(multi_of(multi_));
    curl_easy_cleanup(easy_of(easy_));
    curl_slist_free_all(static_cast<curl_slist*>(header_list_));
}

DWORD HttpTransfer::send(const HttpExchange& exchange) {
    if (easy_ == nullptr || multi_ == nullptr) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (started_) {
        return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    }
    CURL* easy = easy_of(easy_);
    curl_easy_setopt(easy, CURLOPT_URL, exchange.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, receive_buffer_bytes);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                     exchange.http_1_0 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, silent_seconds);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* file = std::getenv("CE_CA_FILE"); file != nullptr && *file != '\0') {
        ca_file_ = file;
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &add_ca_file);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, ca_file_.data());
    }
    if (!exchange.user_agent.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, exchange.user_agent.c_str());
    }

    body_ = exchange.body;
    if (exchange.verb == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (exchange.verb != "GET" || !body_.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        if (exchange.verb != "POST") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, exchange.verb.c_str());
        }
    }
    // Only what the caller asked for goes out: libcurl's own content type and 100-continue
    // handshake are switched off unless the caller set them.
    curl_slist* list = nullptr;
    bool has_content_type = false;
    bool has_expect = false;
    for (const std::string& line : exchange.header_lines) {
        list = curl_slist_append(list, line.c_str());
        has_content_type |= strncasecmp(line.c_str(), "content-type:", 13) == 0;
        has_expect |= strncasecmp(line.c_str(), "expect:", 7) == 0;
    }
    if (!has_content_type) {
        list = curl_slist_append(list, "Content-Type:");
    }
    if (!has_expect) {
        list = curl_slist_append(list, "Expect:");
    }
    header_list_ = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    if (curl_multi_add_handle(multi_of(multi_), easy) != CURLM_OK) {
        return ERROR_INTERNET_INTERNAL_ERROR;
    }
    started_ = true;
    drive(0);
    if (headers_done_) {
        return ERROR_SUCCESS;
    }
    if (const DWORD error = failure(); error != ERROR_SUCCESS) {
        return error;
    }
    return ERROR_HTTP_INVALID_SERVER_RESPONSE;
}

DWORD HttpTransfer::wait_available(std::size_t& available) {
    if (!headers_done_) {
        return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    }
    drive(1);
    available = unread();
    return available > 0 ? ERROR_SUCCESS : failure();
}

DWORD HttpTransfer::read(void* buffer, std::size_t size, std::size_t& count) {
    count = 0;
    if (!headers_done_) {
        return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    }
    drive(size);
    count = std::min(size, unread());
    if (count > 0) {
        std::memcpy(buffer, pending_.data() + pending_start_, count);
        pending_start_ += count;
        if (pending_start_ == pending_.size()) {
            pending_.clear();
            pending_start_ = 0;
        }
        return ERROR_SUCCESS;
    }
    return size == 0 ? ERROR_SUCCESS : failure();
}

void HttpTransfer::abort() {
    aborted_ = true;
    if (multi_ != nullptr) {
        curl_multi_wakeup(multi_of(multi_));
    }
}

// The error of a transfer that can give no more: cancelled, failed, or 0 for a clean end.
DWORD HttpTransfer::failure() const {
    if (aborted_) {
        return ERROR_INTERNET_OPERATION_CANCELLED;
    }
    return finished_ ? error_of(result_) : ERROR_SUCCESS;
}

std::size_t HttpTransfer::room() const {
    return std::max(pending_limit_bytes, wanted_);
}

void HttpTransfer::drive(std::size_t wanted) {
    wanted_ = wanted;
    // With nothing wanted the call waits for the response's headers.
    auto ready = [this] { return wanted_ == 0 ? headers_done_ : unread() >= wanted_; };
    CURLM* multi = multi_of(multi_);
    while (!ready() && !finished_ && !aborted_) {
        if (paused_ && unread() < room()) {
            // Hands over what libcurl held back (through on_body), and lets it read on.
            paused_ = false;
            curl_easy_pause(easy_of(easy_), CURLPAUSE_CONT);
            if (ready()) {
                return;
            }
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            finished_ = true;
            result_ = CURLE_OUT_OF_MEMORY;
            return;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                finished_ = true;
                result_ = message->data.result;
            }
        }
        if (ready() || finished_) {
            return;
        }
        curl_multi_poll(multi, nullptr, 0, poll_ms, nullptr);
    }
}

std::size_t HttpTransfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const std::size_t length = size * count;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (line.rfind("HTTP/", 0) == 0) {
        // Each response (an interim 1xx one included) starts anew.
        transfer.lines_.assign(1, line);
        transfer.headers_done_ = false;
    } else if (line.empty()) {
        const bool interim = transfer.lines_.empty() || transfer.lines_.front().find(" 1") ==
                                                            transfer.lines_.front().find(' ');
        transfer.headers_done_ = !interim;
    } else if ((line.front() == ' ' || line.front() == '\t') && transfer.lines_.size() > 1) {
        transfer.lines_.back() += line; // a folded continuation
    } else {
        transfer.lines_.push_back(std::move(line));
    }
    return length;
}

std::size_t HttpTransfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    if (transfer.unread() >= transfer.room()) {
        transfer.paused_ = true;
        return CURL_WRITEFUNC_PAUSE; // libcurl keeps the data and offers it again on resume
    }
    if (transfer.pending_start_ > 0) {
        transfer.pending_.erase(0, transfer.pending_start_);
        transfer.pending_start_ = 0;
    }
    transfer.pending_.append(data, size * count);
    return size * count;
}

} // namespace ce
