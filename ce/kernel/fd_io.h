// Whole reads and writes on a host file descriptor: the calls may move fewer bytes than asked, or
// be interrupted by a signal, and are made again until everything has moved.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace ce {

// False when the descriptor takes no more (an error other than EINTR).
bool write_all(int fd, const void* data, std::size_t size);
inline bool write_all(int fd, std::string_view bytes) {
    return write_all(fd, bytes.data(), bytes.size());
}

// At a file offset, leaving the descriptor's own offset alone. A read that meets the end of the
// file before `size` bytes is false.
bool write_all_at(int fd, const void* data, std::size_t size, off_t offset);
bool read_all_at(int fd, void* data, std::size_t size, off_t offset);

} // namespace ce
