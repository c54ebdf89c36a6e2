#include "platform/http_request_impl.h"

#include "ce/inet/connection_manager.h"
#include "ce/kernel/builtin_library.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/resource_module.h"
#include "ce/kernel/threads.h"
#include "ce/locale/time.h"
#include "platform/http_headers.h"
#include "platform/http_request.h"
#include "platform/log.h"
#include "platform/number_text.h"

#include <algorithm>

namespace {

constexpr DWORD largest_chunk = 8192;
// Body data that has arrived already goes over in one step of up to this many chunks: each
// hand-over costs both threads a wake-up, far more than reporting a chunk does.
constexpr std::size_t chunks_per_step = 8;
constexpr DWORD poll_interval_ms = 100;
constexpr LONG release_cache_seconds = 10;

double seconds() {
    return GetTickCount() / 1000.0;
}

} // namespace

struct HTTPRequestImpl::ConnectionManager {
    HMODULE library = nullptr;
    ConnMgrEstablishConnectionFunction establish = nullptr;
    ConnMgrConnectionStatusFunction connection_status = nullptr;
    ConnMgrReleaseConnectionFunction release = nullptr;

    ConnectionManager() {
        library = LoadLibraryW(u"cellcore.dll");
        get_log() << u"Examining cellcore.dll\n";
        if (library != nullptr) {
            bind(establish, u"ConnMgrEstablishConnection");
            bind(connection_status, u"ConnMgrConnectionStatus");
            bind(release, u"ConnMgrReleaseConnection");
        }
    }
    ~ConnectionManager() {
        if (library != nullptr) {
            FreeLibrary(library);
        }
    }
    ConnectionManager(const ConnectionManager&) = delete;
    ConnectionManager& operator=(const ConnectionManager&) = delete;

    template <class Function>
    void bind(Function& function, const char16_t* name) {
        function = reinterpret_cast<Function>(GetProcAddressW(library, name));
        if (function != nullptr) {
            get_log() << name << u" found\n";
        }
    }
};

// Tells whether a listener call destroyed the request, for as long as a report is under way.
class HTTPRequestImpl::DestroyedWatch {
public:
    explicit DestroyedWatch(HTTPRequestImpl& impl)
        : impl_(impl) {
        impl_.destroyed_ = &destroyed_;
    }
    ~DestroyedWatch() {
        if (!destroyed_) {
            impl_.destroyed_ = nullptr;
        }
    }
    DestroyedWatch(const DestroyedWatch&) = delete;
    DestroyedWatch& operator=(const DestroyedWatch&) = delete;

    bool destroyed() const { return destroyed_; }

private:
    HTTPRequestImpl& impl_;
    bool destroyed_ = false;
};

std::unique_ptr<HTTPRequestImpl> HTTPRequestImpl::create(HTTPRequest& owner,
                                                         const std::u16string& url,
                                                         const std::u16string& verb,
                                                         const std::u16string& user_agent) {
    std::unique_ptr<HTTPRequestImpl> impl(new HTTPRequestImpl(owner));
    impl->internet_ =
        InternetOpenW(user_agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (impl->internet_ == nullptr) {
        return nullptr;
    }
    DWORD size = static_cast<DWORD>(url.size() * 3 + 32);
    std::u16string canonical(size, u'\0');
    DWORD canonical_length = size;
    if (!InternetCanonicalizeUrlW(url.c_str(), canonical.data(), &canonical_length, 0)) {
        // Escaped non-ASCII characters take up to nine units each: take the room asked for.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return nullptr;
        }
        size = canonical_length;
        canonical.assign(size, u'\0');
        if (!InternetCanonicalizeUrlW(url.c_str(), canonical.data(), &canonical_length, 0)) {
            return nullptr;
        }
    }
    std::u16string host(size, u'\0');
    std::u16string path(size, u'\0');
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = size;
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = size;
    // The parts stay escaped: decoding them would let "%0d%0a" into the request line.
    if (!InternetCrackUrlW(canonical.c_str(), canonical_length, 0, &parts)) {
        return nullptr;
    }
    impl->connect_ = InternetConnectW(impl->internet_, host.c_str(), parts.nPort, nullptr, nullptr,
                                      INTERNET_SERVICE_HTTP, 0, 0);
    if (impl->connect_ == nullptr) {
        return nullptr;
    }
    LPCWSTR accept_types[] = {u"*/*", nullptr};
    DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) {
        flags |= INTERNET_FLAG_SECURE;
    }
    impl->request_ = HttpOpenRequestW(impl->connect_, verb.c_str(), path.c_str(), u"HTTP/1.1", u"",
                                      accept_types, flags, 0);
    if (impl->request_ == nullptr) {
        return nullptr;
    }
    return impl;
}

HTTPRequestImpl::HTTPRequestImpl(HTTPRequest& owner)
    : owner_(owner) {}

HTTPRequestImpl::~HTTPRequestImpl() {
    if (destroyed_ != nullptr) {
        *destroyed_ = true;
    }
    get_log() << u"~HTTPRequestImpl() id=" << id() << u"\n";
    get_log().flush();
    cancel();
    get_log() << u"Request id=" << id() << u" termination at " << seconds() << u"\n";
    get_log().flush();
    request_stop();
    event_.set();
    join();
    get_log() << u"Wait id=" << id() << u" finished at " << seconds() << u"\n";
    if (HINTERNET request = request_.exchange(nullptr)) {
        InternetCloseHandle(request);
    }
    if (connect_ != nullptr) {
        InternetCloseHandle(connect_);
    }
    if (internet_ != nullptr) {
        InternetCloseHandle(internet_);
    }
    if (connection_ != nullptr) {
        const ConnectionManager manager;
        if (manager.release == nullptr || manager.release(connection_, release_cache_seconds) < 0) {
            get_log() << u"ConnMgrReleaseConnection failed\n";
        }
    }
}

bool HTTPRequestImpl::add_headers(const std::u16string& headers) {
    return HttpAddRequestHeadersW(request_.load(), headers.c_str(),
                                  static_cast<DWORD>(headers.size()),
                                  HTTP_ADDREQ_FLAG_REPLACE | HTTP_ADDREQ_FLAG_ADD) != FALSE;
}

bool HTTPRequestImpl::start_worker(const ByteBuffer& body) {
    body_ = body;
    get_log() << u"Request sent at " << seconds() << u"\n";
    set_active();
    if (start()) {
        return true;
    }
    // No worker will ever complete the object: complete and cancel it here, so that it is idle.
    notify();
    cancel();
    return false;
}

void HTTPRequestImpl::invoke(void* /*sender*/, void* /*value*/) {
    get_log() << u"timeout_timer fired at " << seconds() << u"\n";
    // A request that has reported its end already reports nothing more.
    if (ended_) {
        return;
    }
    cancelled_ = true;
    cancel();
    ended_ = true;
    report_failure(u"ServerSendFailed");
}

void HTTPRequestImpl::report_failure(const char16_t* message) {
    HTTPRequestListener& listener = owner_.listener();
    {
        const DestroyedWatch watch(*this);
        listener.status(owner_, 1.0, message);
        if (watch.destroyed()) {
            return;
        }
    }
    listener.finished(owner_);
}

void HTTPRequestImpl::DoCancel() {
    get_log() << u"DoCancel id=" << id() << u" at " << seconds() << u"\n";
    // The worker must complete the object soon: it stops at its next look, and a platform call
    // blocking on the request ends at once.
    request_stop();
    if (HINTERNET request = request_.exchange(nullptr)) {
        InternetCloseHandle(request);
    }
}

void HTTPRequestImpl::hand_over(Step step, const char16_t* message) {
    step_ = step;
    message_ = message;
    notify();
}

bool HTTPRequestImpl::hand_over_and_wait(Step step, const char16_t* message) {
    hand_over(step, message);
    event_.wait();
    return !stop_requested();
}

void HTTPRequestImpl::end_on_stop() {
    // Only the user-interface thread changes the active flag, and only after this worker's
    // notify, so what is read here holds until the worker notifies again.
    if (is_active()) {
        step_ = failure_step;
        notify();
    }
}

void HTTPRequestImpl::run() {
    get_log() << u"HTTPRequestImpl::run() id=" << id() << u" 1\n";
    const ConnectionManager manager;
    if (manager.library != nullptr && !connect_through(manager)) {
        return;
    }
    get_log() << u"Request id=" << id() << u" connected at " << seconds() << u"\n";
    HINTERNET request = request_.load();
    if (!HttpSendRequestW(request, nullptr, 0, const_cast<unsigned char*>(body_.data()),
                          static_cast<DWORD>(body_.length()))) {
        hand_over(failure_step, u"ServerSendFailed");
        return;
    }
    get_log() << u"Request id=" << id() << u" sent at " << seconds() << u"\n";

    DWORD size = 0;
    if (!HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS, nullptr, &size, nullptr) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        hand_over(failure_step, u"ServerSendFailed");
        return;
    }
    size &= ~DWORD{1};
    raw_headers_.assign(size / 2, u'\0');
    if (size != 0 &&
        !HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS, raw_headers_.data(), &size, nullptr)) {
        hand_over(failure_step, u"ServerSendFailed");
        return;
    }
    if (size != 0 && !hand_over_and_wait(headers_step, u"ServerBusy")) {
        get_log() << u"HTTPRequestImpl::run() place 1 id=" << id() << u"\n";
        end_on_stop();
        return;
    }
    chunks_.assign(1, ByteBuffer());
    if (!hand_over_and_wait(chunk_step, u"ServerBusy")) {
        get_log() << u"HTTPRequestImpl::run() place 2 id=" << id() << u"\n";
        end_on_stop();
        return;
    }
    read_body();
}

bool HTTPRequestImpl::connect_through(const ConnectionManager& manager) {
    CONNMGR_CONNECTIONINFO info{};
    info.cbSize = sizeof info;
    info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    info.dwFlags = CONNMGR_FLAG_PROXY_HTTP | CONNMGR_FLAG_PROXY_WAP | CONNMGR_FLAG_PROXY_SOCKS4 |
                   CONNMGR_FLAG_PROXY_SOCKS5;
    info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    info.bExclusive = FALSE;
    info.bDisabled = FALSE;
    info.guidDestNet = IID_DestNetInternet;
    if (manager.establish == nullptr || manager.connection_status == nullptr ||
        manager.establish(&info, &connection_) < 0) {
        get_log() << u"ConnMgrEstablishConnection failed\n";
        hand_over(failure_step, u"ServerSendFailed");
        return false;
    }
    for (;;) {
        DWORD status = 0;
        if (manager.connection_status(connection_, &status) < 0) {
            status = CONNMGR_STATUS_DISCONNECTED;
        }
        if (status == CONNMGR_STATUS_DISCONNECTED || cancelled_) {
            get_log() << u"status == CONNMGR_STATUS_DISCONNECTED at " << seconds() << u"\n";
            hand_over(failure_step, u"ServerSendFailed");
            return false;
        }
        if (status == CONNMGR_STATUS_CONNECTED) {
            return true;
        }
        if (stop_requested()) {
            get_log() << u"HTTPRequestImpl::run() place 4 id=" << id() << u"\n";
            end_on_stop();
            return false;
        }
        Sleep(poll_interval_ms);
    }
}

void HTTPRequestImpl::read_body() {
    for (;;) {
        if (stop_requested()) {
            get_log() << u"HTTPRequestImpl::run() place 2 id=" << id() << u"\n";
            get_log() << u"Request id=" << id() << u" Break at " << seconds() << u"\n";
            end_on_stop();
            return;
        }
        HINTERNET request = request_.load();
        DWORD available = 0;
        if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
            get_log() << u"Request id=" << id() << u" Failed 1 at " << seconds() << u"\n";
            hand_over(failure_step, u"ServerSendFailed");
            return;
        }
        // What has arrived is read without waiting, chunk by chunk; chunks read before the end
        // or a failure go over first.
        chunks_.clear();
        Step last = chunk_step;
        do {
            ByteBuffer chunk(static_cast<int>(std::min(available, largest_chunk)));
            DWORD read = 0;
            if (!InternetReadFile(request, chunk.mutable_data(), static_cast<DWORD>(chunk.length()),
                                  &read)) {
                get_log() << u"Request id=" << id() << u" Failed 2 at " << seconds() << u"\n";
                last = failure_step;
                break;
            }
            if (read == 0) {
                last = success_step;
                break;
            }
            get_log() << u"Request id=" << id() << u" data {" << static_cast<int>(read)
                      << u"}available at " << seconds() << u"\n";
            chunks_.push_back(ByteBuffer(chunk, 0, static_cast<int>(read)));
            available -= std::min(available, read);
        } while (available > 0 && chunks_.size() < chunks_per_step);
        if (!chunks_.empty() && !hand_over_and_wait(chunk_step, u"ServerBusy")) {
            continue; // the loop's first look ends it
        }
        if (last == failure_step) {
            hand_over(failure_step, u"ServerSendFailed");
            return;
        }
        if (last == success_step) {
            get_log() << u"Request id=" << id() << u" Success at " << seconds() << u"\n";
            hand_over(success_step, u"ServerSuccess");
            return;
        }
    }
}

void HTTPRequestImpl::RunL() {
    get_log() << u"HTTPRequestImpl::RunL() id=" << id() << u" message=" << static_cast<int>(step_)
              << u"\n";
    switch (step_) {
    case chunk_step:
        take_chunks();
        return;
    case headers_step:
        take_headers();
        return;
    case failure_step:
        ended_ = true;
        report_failure(message_);
        return;
    case success_step: {
        ended_ = true;
        HTTPRequestListener& listener = owner_.listener();
        {
            const DestroyedWatch watch(*this);
            listener.status(owner_, 1.0, message_);
            if (watch.destroyed()) {
                return;
            }
        }
        listener.body(owner_, joined_chunks());
        return;
    }
    }
}

void HTTPRequestImpl::take_chunks() {
    HTTPRequestListener& listener = owner_.listener();
    const DestroyedWatch watch(*this);
    for (ByteBuffer& chunk : chunks_) {
        const bool taken = listener.chunk(owner_, chunk);
        if (watch.destroyed()) {
            return;
        }
        if (!taken) {
            kept_chunks_.push_back(chunk);
        }
        counted_ += chunk.length();
        if (content_length_ != 0) {
            listener.status(owner_, static_cast<double>(counted_) / content_length_, message_);
            if (watch.destroyed()) {
                return;
            }
        }
    }
    set_active();
    event_.set();
}

void HTTPRequestImpl::take_headers() {
    HTTPRequestListener& listener = owner_.listener();
    const HttpResponseHead head = parse_raw_headers(raw_headers_);
    {
        const DestroyedWatch watch(*this);
        for (const HttpHeader& header : head.headers) {
            get_log() << u"HTTP Header " << header.name << u": "
                      << (is_secret_header(header.name) ? u"(not logged)" : header.value) << u"\n";
            int length = 0;
            ContentRange range;
            if (header.name == u"content-length" && !range_seen_ &&
                parse_int(header.value, length)) {
                content_length_ = length;
                listener.content_length(owner_, length);
            } else if (header.name == u"content-range" &&
                       parse_content_range(header.value, range)) {
                range_seen_ = true;
                if (listener.content_range(owner_, range.first, range.last, range.total)) {
                    counted_ = 0;
                    content_length_ = range.last - range.first + 1;
                } else {
                    counted_ = range.first;
                    content_length_ = range.total;
                }
            } else {
                listener.header(owner_, header.name, header.value);
            }
            if (watch.destroyed()) {
                return;
            }
        }
    }
    if (head.status_code.empty() || head.status_code.front() != u'2') {
        // Reported as over; the worker waits until the request is destroyed.
        ended_ = true;
        report_failure(message_);
        return;
    }
    set_active();
    event_.set();
}

ByteBuffer HTTPRequestImpl::joined_chunks() const {
    int length = 0;
    for (const ByteBuffer& chunk : kept_chunks_) {
        length += chunk.length();
    }
    ByteBuffer joined(length);
    int at = 0;
    for (const ByteBuffer& chunk : kept_chunks_) {
        at += joined.copy_from(at, chunk);
    }
    return joined;
}
