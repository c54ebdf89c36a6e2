// Kernel objects and their handles. Every object the device hands out as a HANDLE (files, searches,
// threads, events, mutexes, processes, queues) derives from KernelObject and lives in one
// process-wide handle table, so that a stale or foreign handle is refused instead of touched, and
// an object stays alive while a waiter still uses it after another thread closed the handle.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>
#include <memory>

namespace ce {

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Whether WaitForSingleObject and WaitForMultipleObjects accept the object.
    virtual bool is_waitable() const { return false; }
    // A descriptor that polls readable while the object may be signalled, or -1 when the object has
    // none; waits then look at it again at short intervals.
    virtual int signal_fd() const { return -1; }
    // Takes the object's signal when it is signalled (an auto-reset event is reset, a mutex is
    // owned); true when the wait is satisfied.
    virtual bool try_acquire() { return false; }
};

// Enters the object into the handle table and returns its new handle (never null, never
// INVALID_HANDLE_VALUE, never reused within the process).
HANDLE insert_handle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null for a handle that is not open.
std::shared_ptr<KernelObject> lookup_handle(HANDLE handle);

template <class T>
std::shared_ptr<T> lookup_handle_as(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(lookup_handle(handle));
}

// Removes a handle from the table; the object goes when its last user lets go. False (and
// ERROR_INVALID_HANDLE) for a handle that is not open.
bool remove_handle(HANDLE handle);

// The number of open handles, for tests that look for leaks.
std::size_t open_handle_count();

} // namespace ce

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// As on the device, only a wait for any one of the objects is supported (wait_all must be FALSE).
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds);
