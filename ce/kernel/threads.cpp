#include "ce/kernel/threads.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace ce {
namespace {

// The object behind a thread handle. Its eventfd is written once when the thread ends and never
// read, so it polls readable from then on.
class ThreadObject : public KernelObject {
public:
    explicit ThreadObject(OwnedFd ended)
        : ended_(std::move(ended)) {}

    bool is_waitable() const override { return true; }
    int signal_fd() const override { return ended_.get(); }
    bool try_acquire() override { return finished_.load(std::memory_order_acquire); }

    // The thread's id, published by the thread itself as it starts; waits until it is.
    DWORD id() const {
        id_.wait(0);
        return id_.load();
    }
    void publish_id(DWORD id) {
        id_.store(id);
        id_.notify_all();
    }

    DWORD exit_code() const {
        return finished_.load(std::memory_order_acquire) ? exit_code_ : STILL_ACTIVE;
    }

    void finish(DWORD exit_code) {
        exit_code_ = exit_code;
        finished_.store(true, std::memory_order_release);
        const std::uint64_t one = 1;
        while (::write(ended_.get(), &one, sizeof one) < 0 && errno == EINTR) {
        }
    }

private:
    OwnedFd ended_;
    DWORD exit_code_ = 0;
    std::atomic<bool> finished_{false};
    std::atomic<DWORD> id_{0};
};

} // namespace
} // namespace ce

HANDLE CreateThread(LPSECURITY_ATTRIBUTES /*attributes*/, DWORD /*stack_size*/,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creation_flags,
                    LPDWORD thread_id) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (creation_flags & CREATE_SUSPENDED) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    ce::OwnedFd ended(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!ended) {
        SetLastError(ce::error_from_errno(errno));
        return nullptr;
    }
    auto object = std::make_shared<ce::ThreadObject>(std::move(ended));

    try {
        // Detached: the thread owns a reference to its object, which outlives any handle.
        std::thread([object, start, parameter] {
            object->publish_id(GetCurrentThreadId());
            object->finish(start(parameter));
        }).detach();
    } catch (const std::system_error& error) {
        SetLastError(error.code().value() == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY
                                                    : ce::error_from_errno(error.code().value()));
        return nullptr;
    }
    if (thread_id != nullptr) {
        *thread_id = object->id(); // known before CreateThread returns, to creator and thread alike
    }
    return ce::insert_handle(std::move(object));
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code) {
    auto object = ce::lookup_handle_as<ce::ThreadObject>(thread);
    if (!object || exit_code == nullptr) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exit_code = object->exit_code();
    return TRUE;
}

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(::gettid());
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;) {
            ::pause();
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
