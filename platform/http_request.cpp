#include "platform/http_request.h"

#include "ce/locale/time.h"
#include "platform/http_request_impl.h"
#include "platform/log.h"

HTTPRequest::HTTPRequest(const std::u16string& url, const std::u16string& verb,
                         HTTPRequestListener& listener, const std::u16string& user_agent)
    : url_(url)
    , listener_(listener) {
    get_log() << u"Request constructed at " << GetTickCount() / 1000.0 << u"\n";
    impl_ = HTTPRequestImpl::create(*this, url, verb, user_agent);
}

HTTPRequest::~HTTPRequest() {
    impl_.reset();
}

void HTTPRequest::add_headers(const std::u16string& headers) {
    if (impl_ && !impl_->add_headers(headers)) {
        impl_.reset();
    }
}

bool HTTPRequest::send(const ByteBuffer& body) {
    listener_.status(*this, 0.0, u"ServerBusy");
    if (impl_ && impl_->start_worker(body)) {
        return true;
    }
    if (impl_) {
        impl_->mark_ended();
    }
    listener_.status(*this, 1.0, u"ServerSendFailed");
    listener_.finished(*this);
    return false;
}

Callback* HTTPRequest::timeout() {
    return impl_.get();
}
