#include "ce/user/message_queue.h"

#include "ce/kernel/threads.h"
#include "ce/locale/time.h"
#include "ce/user/window_table.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>

#include <algorithm>

namespace ce {
namespace {

thread_local std::shared_ptr<MessageQueue> thread_queue;

void drain(int fd) {
    std::uint64_t value;
    while (::read(fd, &value, sizeof value) > 0) {
    }
}

} // namespace

MessageQueue::MessageQueue()
    : thread_id_(current_thread_id())
    , event_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , timer_fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK))
    , epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
    for (int fd : {event_.get(), timer_fd_.get()}) {
        epoll_event interest{};
        interest.events = EPOLLIN;
        interest.data.fd = fd;
        ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &interest);
    }
}

MessageQueue::~MessageQueue() {
    // Senders still waiting learn that nobody will handle their messages.
    std::deque<std::shared_ptr<SentMessage>> left;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        left.swap(sent_);
    }
    for (auto& sent : left) {
        if (sent->reply) {
            sent->reply(0, false);
        }
    }
}

std::shared_ptr<MessageQueue> MessageQueue::current() {
    if (!thread_queue) {
        thread_queue = std::make_shared<MessageQueue>();
    }
    return thread_queue;
}

void MessageQueue::signal() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(event_.get(), &one, sizeof one);
}

void MessageQueue::post(const MSG& message) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(message);
    }
    signal();
}

void MessageQueue::push_sent(std::shared_ptr<SentMessage> sent) {
    {
        std::lock_guard lock(mutex_);
        if (!closing_) {
            sent_.push_back(std::move(sent));
            sent = nullptr;
        }
    }
    if (sent) {
        if (sent->reply) {
            sent->reply(0, false);
        }
        return;
    }
    signal();
}

std::shared_ptr<SentMessage> MessageQueue::pop_sent() {
    std::lock_guard lock(mutex_);
    if (sent_.empty()) {
        return nullptr;
    }
    auto sent = std::move(sent_.front());
    sent_.pop_front();
    return sent;
}

bool MessageQueue::take_posted(const MessageFilter& accept, bool remove, MSG* out) {
    std::lock_guard lock(mutex_);
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (accept(*it)) {
            *out = *it;
            if (remove) {
                posted_.erase(it);
            }
            return true;
        }
    }
    return false;
}

void MessageQueue::request_quit(int exit_code) {
    {
        std::lock_guard lock(mutex_);
        quit_code_ = exit_code;
    }
    signal();
}

bool MessageQueue::take_quit(bool remove, int* exit_code) {
    std::lock_guard lock(mutex_);
    if (!quit_code_) {
        return false;
    }
    *exit_code = *quit_code_;
    if (remove) {
        quit_code_.reset();
    }
    return true;
}

UINT_PTR MessageQueue::set_timer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC callback) {
    std::lock_guard lock(mutex_);
    if (!window) {
        // Thread timers get an id of their own; one that is still in use is skipped.
        do {
            id = next_thread_timer_id_++;
        } while (id == 0 || std::any_of(timers_.begin(), timers_.end(),
                                        [&](const Timer& t) { return !t.window && t.id == id; }));
    }
    const auto interval = std::chrono::milliseconds(std::max<UINT>(elapse_ms, 1));
    auto existing = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    Timer timer{window, id, interval, callback, Clock::now() + interval};
    if (existing != timers_.end()) {
        *existing = timer;
    } else {
        timers_.push_back(timer);
    }
    arm_timerfd_locked();
    return id;
}

bool MessageQueue::kill_timer(HWND window, UINT_PTR id) {
    std::lock_guard lock(mutex_);
    auto existing = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    if (existing == timers_.end()) {
        return false;
    }
    timers_.erase(existing);
    arm_timerfd_locked();
    return true;
}

void MessageQueue::kill_window_timers(HWND window) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
    arm_timerfd_locked();
}

bool MessageQueue::has_timer_callback(HWND window, UINT_PTR id, TIMERPROC callback) {
    std::lock_guard lock(mutex_);
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.window == window && t.id == id && t.callback == callback;
    });
}

bool MessageQueue::take_due_timer(const MessageFilter& accept, bool remove, MSG* out) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    for (auto& timer : timers_) {
        if (timer.due > now) {
            continue;
        }
        MSG message{};
        message.hwnd = timer.window;
        message.message = WM_TIMER;
        message.wParam = timer.id;
        message.lParam = reinterpret_cast<LPARAM>(timer.callback);
        message.time = GetTickCount();
        if (!accept(message)) {
            continue;
        }
        *out = message;
        if (remove) {
            timer.due = now + timer.interval;
            arm_timerfd_locked();
        }
        return true;
    }
    return false;
}

void MessageQueue::arm_timerfd_locked() {
    // Only timers still to come are armed: one that is due already is found by the next check,
    // and end_check keeps the queue signalled while it waits.
    const auto now = Clock::now();
    std::optional<Clock::time_point> next;
    for (const auto& timer : timers_) {
        if (timer.due > now && (!next || timer.due < *next)) {
            next = timer.due;
        }
    }
    itimerspec spec{};
    if (next) {
        const auto since_epoch =
            std::chrono::duration_cast<std::chrono::nanoseconds>(next->time_since_epoch());
        spec.it_value.tv_sec = static_cast<time_t>(since_epoch.count() / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(since_epoch.count() % 1000000000);
    }
    ::timerfd_settime(timer_fd_.get(), TFD_TIMER_ABSTIME, &spec, nullptr);
}

void MessageQueue::begin_check() {
    drain(event_.get());
    drain(timer_fd_.get());
    std::lock_guard lock(mutex_);
    arm_timerfd_locked();
}

bool MessageQueue::anything_left() {
    std::lock_guard lock(mutex_);
    if (!posted_.empty() || !sent_.empty() || quit_code_) {
        return true;
    }
    const auto now = Clock::now();
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.due <= now; });
}

void MessageQueue::end_check(bool something_left) {
    if (something_left) {
        signal();
    }
}

void MessageQueue::adopt_after_fork() {
    if (thread_queue) {
        thread_queue->thread_id_.store(GetCurrentThreadId());
    }
}

void MessageQueue::wait(int timeout_ms) {
    pollfd entry{epoll_.get(), POLLIN, 0};
    ::poll(&entry, 1, timeout_ms);
}

} // namespace ce
