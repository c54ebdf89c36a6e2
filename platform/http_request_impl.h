// The working part of an HTTPRequest: a worker thread that runs the platform's blocking internet
// calls, an active object through which each step reaches the user-interface thread, and the
// time-out callback. Worker and user-interface thread alternate strictly: the worker stores a
// step and notifies, RunL takes it and sets the event, the worker goes on. A body step carries
// the chunks that had arrived together, each reported on its own.
#pragma once

#include "ce/inet/internet.h"
#include "platform/active_object.h"
#include "platform/byte_buffer.h"
#include "platform/callback.h"
#include "platform/event.h"
#include "platform/thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HTTPRequest;

class HTTPRequestImpl : public Thread, public CActive, public Callback {
public:
    // Null when a platform call of the set-up fails.
    static std::unique_ptr<HTTPRequestImpl> create(HTTPRequest& owner, const std::u16string& url,
                                                   const std::u16string& verb,
                                                   const std::u16string& user_agent);
    ~HTTPRequestImpl() override;

    bool add_headers(const std::u16string& headers);
    // Starts the worker for the body; false (and idle again) when the thread cannot start.
    bool start_worker(const ByteBuffer& body);
    // The request has reported its end (`finished` or `body`).
    void mark_ended() { ended_ = true; }

    // The time-out.
    void invoke(void* sender, void* value) override;

protected:
    void run() override;
    void RunL() override;
    void DoCancel() override;

private:
    enum Step : std::int32_t {
        chunk_step = 0,
        headers_step = 1,
        failure_step = 2,
        success_step = 3
    };

    // The connection manager's functions, bound by name while it lives.
    struct ConnectionManager;

    explicit HTTPRequestImpl(HTTPRequest& owner);

    void hand_over(Step step, const char16_t* message);
    // Hands the step over and waits until the user-interface thread has taken it; false when a
    // stop was requested meanwhile.
    bool hand_over_and_wait(Step step, const char16_t* message);
    // Ends the worker on a stop request: a cancel that waits for this object's completion gets
    // one (that never runs), an idle object gets none.
    void end_on_stop();
    bool connect_through(const ConnectionManager& manager);
    void read_body();

    // RunL's steps. A listener may destroy the request in any report; nothing of the object is
    // touched after that.
    void take_chunks();
    void take_headers();
    // status (1.0, message), then finished.
    void report_failure(const char16_t* message);
    ByteBuffer joined_chunks() const;

    HTTPRequest& owner_;
    HINTERNET internet_ = nullptr;
    HINTERNET connect_ = nullptr;
    // Taken and closed by DoCancel, so that a blocking call on it ends at once.
    std::atomic<HINTERNET> request_{nullptr};
    HANDLE connection_ = nullptr;
    Event event_{false};
    ByteBuffer body_;
    // The chunks of the body step being handed over, in order.
    std::vector<ByteBuffer> chunks_;
    std::vector<ByteBuffer> kept_chunks_;
    std::u16string raw_headers_;
    std::int32_t content_length_ = 0;
    std::int32_t counted_ = 0;
    bool range_seen_ = false;
    std::atomic<bool> cancelled_{false};
    const char16_t* message_ = u"ServerBusy";
    Step step_ = chunk_step;
    bool ended_ = false;
    // Set while a report is under way: the destructor marks it, so that the report stops
    // touching the object.
    class DestroyedWatch;
    bool* destroyed_ = nullptr;
};
