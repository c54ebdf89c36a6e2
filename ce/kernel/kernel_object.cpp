/*
 * Keeps the process-wide handle table and the one wait loop that serves every kind of kernel
 * object. A wait first resolves its handles to shared pointers, then alternates between
 * try_acquire on each object and a poll of their descriptors until one is taken or the time is up.
 * WaitForSingleObject is the same wait with a count of 1.
 */
#include "ce/kernel/kernel_object.h"

#include "ce/kernel/handle_table.h"
#include "ce/kernel/last_error.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace ce {
namespace {

using KernelHandleTable = HandleTable<KernelObject, HANDLE>;

// With this base the first handle is 0x1004, so no handle is null.
KernelHandleTable& handle_table() {
    // Lives to the very end: detached threads close their handles.
    static auto* table = new KernelHandleTable(0x1000);
    return *table;
}

} // namespace

// How often objects without a descriptor are looked at again while a wait blocks.
constexpr int idle_poll_ms = 5;

HANDLE insert_handle(std::shared_ptr<KernelObject> object) {
    return handle_table().insert(std::move(object));
}

std::shared_ptr<KernelObject> lookup_handle(HANDLE handle) {
    return handle_table().lookup(handle);
}

bool remove_handle(HANDLE handle) {
    // The object is destroyed outside the table's lock: destructors may close other handles.
    auto object = handle_table().remove(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

std::size_t open_handle_count() {
    return handle_table().size();
}

} // namespace ce

BOOL CloseHandle(HANDLE handle) {
    return ce::remove_handle(handle) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                             DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr || wait_all) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<ce::KernelObject>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto object = ce::lookup_handle(handles[i]);
        // One bad handle fails the whole wait, before any object has been acquired.
        if (!object || !object->is_waitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }

    using Clock = std::chrono::steady_clock;
    const bool forever = milliseconds == INFINITE;
    // Fixed once, so wakings that acquire nothing do not lengthen the wait; the steady clock does
    // not follow changes to the time of day.
    const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
    std::vector<pollfd> fds;
    bool has_fdless = false;
    for (const auto& object : objects) {
        const int fd = object->signal_fd();
        if (fd >= 0) {
            fds.push_back({fd, POLLIN, 0});
        } else {
            has_fdless = true;
        }
    }
    for (;;) {
        // Tried before the deadline is looked at, so a timeout of 0 still takes an object that is
        // already signalled. When several are signalled the lowest index wins and the others keep
        // their signals.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->try_acquire()) {
                return WAIT_OBJECT_0 + i;
            }
        }
        int timeout_ms = -1;
        if (!forever) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return WAIT_TIMEOUT;
            }
            // Capped at 2^30 ms because poll takes an int; a longer wait goes round the loop
            // again.
            timeout_ms = static_cast<int>(std::min<long long>(left.count(), 1 << 30));
        }
        // Poll cannot notice a change in an object without a descriptor, so the sleep is cut
        // short: with 200 ms left and one such object among them, the loop looks again about every
        // 5 ms.
        if (has_fdless && (timeout_ms < 0 || timeout_ms > ce::idle_poll_ms)) {
            timeout_ms = ce::idle_poll_ms;
        }
        ::poll(fds.data(), fds.size(), timeout_ms);
    }
}
