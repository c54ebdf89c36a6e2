// The message queue of one thread: posted messages, messages sent from other threads and
// processes, the quit request and the timers. Any thread may post or send into it; only the owning
// thread takes messages out. Its descriptor (an epoll set over an eventfd and a timerfd) polls
// readable when something arrived or a timer fell due, so the owner can wait on it together with
// other descriptors.
#pragma once

#include "ce/device/window_socket.h"
#include "ce/kernel/owned_fd.h"
#include "ce/user/messages.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ce {

// A message sent from another thread or process, handled by the owning thread inside one of its
// waits. `reply` runs exactly once: with the procedure's answer, or with handled == false when the
// message could not be delivered (the window or the queue went first).
struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    // WM_COPYDATA from another process: the record and its bytes live here; lparam is rebuilt to
    // point at them.
    std::optional<COPYDATASTRUCT> copy_data;
    std::vector<std::byte> payload;
    std::function<void(LRESULT result, bool handled)> reply;
};

class MessageQueue {
public:
    using Clock = std::chrono::steady_clock;
    using MessageFilter = std::function<bool(const MSG&)>;

    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The calling thread's queue, made on first use; it goes when the thread ends.
    static std::shared_ptr<MessageQueue> current();

    DWORD thread_id() const { return thread_id_.load(); }
    int fd() const { return epoll_.get(); }

    // Any thread.
    void post(const MSG& message);
    // False when the queue is closing; `sent` is then answered as not handled.
    void push_sent(std::shared_ptr<SentMessage> sent);
    void signal();

    // Owning thread only.
    std::shared_ptr<SentMessage> pop_sent();
    bool take_posted(const MessageFilter& accept, bool remove, MSG* out);
    void request_quit(int exit_code);
    bool take_quit(bool remove, int* exit_code);

    // Timers: a window timer is keyed by (window, id); a thread timer (no window) gets its id here.
    UINT_PTR set_timer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC callback);
    bool kill_timer(HWND window, UINT_PTR id);
    void kill_window_timers(HWND window);
    // Whether a WM_TIMER naming this callback belongs to a timer of this queue: a callback is
    // only called when it is one of ours.
    bool has_timer_callback(HWND window, UINT_PTR id, TIMERPROC callback);
    // The first due timer whose WM_TIMER the filter accepts; removing restarts its interval.
    bool take_due_timer(const MessageFilter& accept, bool remove, MSG* out);

    // A check of the queue: begin_check forgets the signals seen so far; end_check signals again
    // when anything is left to take, so a later wait on fd() does not sleep on it.
    void begin_check();
    void end_check(bool something_left);
    bool anything_left();
    // Waits until fd() polls readable or the time passes (-1: no limit).
    void wait(int timeout_ms);

    // In a child made by fork, the forking thread lives on under another id.
    static void adopt_after_fork();

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        std::chrono::milliseconds interval;
        TIMERPROC callback;
        Clock::time_point due;
    };

    void arm_timerfd_locked();

    std::atomic<DWORD> thread_id_; // changes only in a child made by fork
    OwnedFd event_;
    OwnedFd timer_fd_;
    OwnedFd epoll_;
    std::mutex mutex_;
    bool closing_ = false;
    std::deque<MSG> posted_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    std::optional<int> quit_code_;
    std::vector<Timer> timers_;
    UINT_PTR next_thread_timer_id_ = 1;
};

// The handler of this process's window socket: puts a message from another program into the queue
// of the thread that owns its window.
void deliver_remote_request(WindowRequest request, WindowReply reply);

} // namespace ce
