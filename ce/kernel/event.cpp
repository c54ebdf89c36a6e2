/*
 * Implements events as an eventfd paired with a flag, both guarded by one mutex per event.
 * CreateEventW builds the object and enters it into the shared handle table; SetEvent and
 * ResetEvent go through EventModify, which turns the handle back into the object and changes its
 * state. A wait polls signal_fd and calls try_acquire, which decides whether that wait gets the
 * signal.
 */
#include "ce/kernel/event.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/owned_fd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ce {
namespace {

// The signalled state is the flag; the eventfd mirrors it (readable exactly while signalled) so
// that waits can poll it. Both change together under the object's lock.
class EventObject : public KernelObject {
public:
    EventObject(OwnedFd fd, bool manual_reset)
        : fd_(std::move(fd))
        , manual_reset_(manual_reset) {}

    bool is_waitable() const override { return true; }
    int signal_fd() const override { return fd_.get(); }

    // A readable descriptor is only a hint: two waiters may wake for one auto-reset signal, and
    // the lock lets the first clear it while the second gets false and goes on waiting.
    bool try_acquire() override {
        std::lock_guard lock(mutex_);
        if (!signalled_) {
            return false;
        }
        if (!manual_reset_) {
            clear_locked();
        }
        return true;
    }

    void set() {
        std::lock_guard lock(mutex_);
        // Setting a signalled event writes nothing, so the eventfd's counter is only ever 0 or 1
        // and repeated sets do not store up extra releases.
        if (signalled_) {
            return;
        }
        const std::uint64_t one = 1;
        while (::write(fd_.get(), &one, sizeof one) < 0 && errno == EINTR) {
        }
        signalled_ = true;
    }

    void reset() {
        std::lock_guard lock(mutex_);
        if (signalled_) {
            clear_locked();
        }
    }

private:
    void clear_locked() {
        std::uint64_t count = 0;
        // One read takes the whole counter back to 0, which ends the readable state. The
        // descriptor is non-blocking, so the read cannot stall while the lock is held.
        while (::read(fd_.get(), &count, sizeof count) < 0 && errno == EINTR) {
        }
        signalled_ = false;
    }

    OwnedFd fd_;
    const bool manual_reset_;
    std::mutex mutex_;
    bool signalled_ = false;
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
    // Signalled before the handle exists, so no other thread can find the event in between.
    if (initial_state) {
        event->set();
    }
    return ce::insert_handle(std::move(event));
}

BOOL EventModify(HANDLE event, DWORD operation) {
    // A handle of another kind of object fails the cast and is refused like a closed one.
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
