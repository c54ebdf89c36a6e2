// A flock held on a descriptor for the life of the owner: shared or exclusive as `operation`
// (LOCK_SH, LOCK_EX) says, waiting for it. flock locks are apart from the byte-range locks of
// region_lock.h on the same file.
#pragma once

#include <sys/file.h>

#include <cerrno>

namespace ce {

class FileLock {
public:
    FileLock(int fd, int operation)
        : fd_(fd) {
        while (::flock(fd_, operation) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() { ::flock(fd_, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace ce
