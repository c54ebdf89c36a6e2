// One-byte locks on a lock file, held by an open file description: a lock conflicts with every
// other descriptor's, in this process or another, and goes when its descriptor is closed, so a
// holder that dies leaves nothing behind. Unlike flock, a lock can be looked for without taking it.
#pragma once

#include <sys/types.h>

namespace ce {

enum class RegionLock { shared, exclusive };

// Takes (or converts to) a lock on one byte of the file. Without `wait`, false at once when another
// descriptor holds a conflicting lock; with it, blocks until the lock is granted.
bool lock_region(int fd, off_t byte, RegionLock kind, bool wait);

void unlock_region(int fd, off_t byte);

// Whether another descriptor holds any lock on the byte.
bool region_locked_elsewhere(int fd, off_t byte);

} // namespace ce
