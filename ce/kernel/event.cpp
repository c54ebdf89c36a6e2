#include "ce/kernel/event.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace ce {
namespace {

// The signalled state is the flag; the eventfd only wakes waiters that poll, and is written only
// while one does. `set` raises the flag and then looks for pollers, a poller registers and then
// looks at the flag: one of the two sees the other. Nothing is locked, so a waiter woken by the
// write never finds the setter holding something it needs. A count left in the eventfd by a
// signal that was taken without it is emptied by the next look that finds no signal.
class EventObject : public KernelObject {
public:
    EventObject(OwnedFd fd, bool manual_reset)
        : fd_(std::move(fd))
        , manual_reset_(manual_reset) {}

    bool is_waitable() const override { return true; }
    int signal_fd() const override { return fd_.get(); }
    bool worth_spinning_for() const override { return true; }
    bool looks_signalled() const override { return signalled_.load(std::memory_order_acquire); }
    void polling(bool begins) override { pollers_.fetch_add(begins ? 1 : -1); }

    bool try_acquire() override {
        if (take()) {
            return true;
        }
        if (written_.exchange(false)) {
            std::uint64_t count = 0;
            while (::read(fd_.get(), &count, sizeof count) < 0 && errno == EINTR) {
            }
        }
        return take();
    }

    void set() {
        if (signalled_.exchange(true) || pollers_.load() == 0) {
            return;
        }
        const std::uint64_t one = 1;
        while (::write(fd_.get(), &one, sizeof one) < 0 && errno == EINTR) {
        }
        // After the write: a look that finds the mark and empties the eventfd empties this count.
        written_.store(true);
    }

    void reset() { signalled_.store(false); }

private:
    bool take() { return manual_reset_ ? signalled_.load() : signalled_.exchange(false); }

    OwnedFd fd_;
    const bool manual_reset_;
    std::atomic<bool> signalled_{false};
    std::atomic<int> pollers_{0};
    // The eventfd may hold a count.
    std::atomic<bool> written_{false};
};

} // namespace
} // namespace ce

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES /*attributes*/, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name) {
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    ce::OwnedFd fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!fd) {
        SetLastError(ce::error_from_errno(errno));
        return nullptr;
    }
    auto event = std::make_shared<ce::EventObject>(std::move(fd), manual_reset != FALSE);
    if (initial_state) {
        event->set();
    }
    return ce::insert_handle(std::move(event));
}

BOOL EventModify(HANDLE event, DWORD operation) {
    auto object = ce::lookup_handle_as<ce::EventObject>(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    switch (operation) {
    case EVENT_SET:
        object->set();
        return TRUE;
    case EVENT_RESET:
        object->reset();
        return TRUE;
    case EVENT_PULSE:
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

BOOL SetEvent(HANDLE event) {
    return EventModify(event, EVENT_SET);
}

BOOL ResetEvent(HANDLE event) {
    return EventModify(event, EVENT_RESET);
}
