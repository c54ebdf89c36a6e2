/*
 * Collects written bytes in one buffer and passes it on whenever it fills, or earlier through
 * flush. Between calls filled_ stays below the capacity, so the next write has room for at least
 * one byte.
 */
#include "platform/buffered_output_stream.h"

#include <algorithm>
#include <cstring>

BufferedOutputStream::BufferedOutputStream(OutputStream& target, int capacity)
    : target_(target)
    , buffer_(std::max(capacity, 1)) {}

BufferedOutputStream::~BufferedOutputStream() {
    // The result is dropped here; a caller that must know whether the last bytes arrived calls
    // flush itself beforehand.
    flush();
}

int BufferedOutputStream::write(const void* bytes, int n) {
    if (n <= 0) {
        return 0;
    }
    const auto* source = static_cast<const unsigned char*>(bytes);
    const int capacity = buffer_.length();
    int left = n;
    while (left > 0) {
        const int piece = std::min(capacity - filled_, left);
        std::memcpy(buffer_.mutable_data() + filled_, source, static_cast<std::size_t>(piece));
        filled_ += piece;
        source += piece;
        left -= piece;
        if (filled_ == capacity) {
            // Reset before the target is called, so the buffer is empty and usable even after a
            // failed write.
            filled_ = 0;
            if (target_.write(buffer_.data(), capacity) < capacity) {
                return 0;
            }
        }
    }
    return n;
}

bool BufferedOutputStream::flush() {
    if (filled_ == 0) {
        return true;
    }
    const int taken = target_.write(buffer_.data(), filled_);
    const bool whole = taken == filled_;
    filled_ = 0;
    return whole;
}
