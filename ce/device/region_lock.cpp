/*
 * Wraps fcntl's open file description locks, each on a single byte, so that locks on different
 * bytes of one file are independent.
 */
#include "ce/device/region_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace ce {
namespace {

struct flock region(off_t byte, short type) {
    // The F_OFD calls need l_pid to be 0, which the empty braces give.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

} // namespace

bool lock_region(int fd, off_t byte, RegionLock kind, bool wait) {
    struct flock lock = region(byte, kind == RegionLock::shared ? F_RDLCK : F_WRLCK);
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

void unlock_region(int fd, off_t byte) {
    struct flock lock = region(byte, F_UNLCK);
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

bool region_locked_elsewhere(int fd, off_t byte) {
    // Asked as a writer, so that a shared lock conflicts too; fcntl sets l_type to F_UNLCK when
    // nothing stands in the way.
    struct flock lock = region(byte, F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) {
        return false;
    }
    return lock.l_type != F_UNLCK;
}

} // namespace ce
