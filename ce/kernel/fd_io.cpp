/*
 * Repeats a system call until the requested bytes have moved or the descriptor gives up. The
 * public functions differ only in the call they hand to move_all, which keeps the count of bytes
 * done and judges each result.
 */
#include "ce/kernel/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace ce {
namespace {

// Calls `step(done)`, which moves bytes from `done` on and answers how many it moved, until all
// `size` bytes have moved.
template <typename Step>
bool move_all(std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        // Zero ends the loop too: for pread it means the end of the file, where trying again would
        // never finish. Bytes moved before a failure stay moved.
        if (moved <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

} // namespace

bool write_all(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    return move_all(size, [&](std::size_t done) { return ::write(fd, bytes + done, size - done); });
}

bool write_all_at(int fd, const void* data, std::size_t size, off_t offset) {
    const auto* bytes = static_cast<const char*>(data);
    return move_all(size, [&](std::size_t done) {
        // With 10 bytes asked for at offset 100 and 4 moved, the next call writes 6 bytes at
        // offset 104.
        return ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    });
}

bool read_all_at(int fd, void* data, std::size_t size, off_t offset) {
    auto* bytes = static_cast<char*>(data);
    return move_all(size, [&](std::size_t done) {
        return ::pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    });
}

} // namespace ce
