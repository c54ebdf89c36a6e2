/*
 * Reads a byte buffer through a position that no operation here moves past its end.
 */
#include "platform/memory_input_stream.h"

#include <algorithm>
#include <cstring>

MemoryInputStream::MemoryInputStream(const ByteBuffer& buffer)
    : buffer_(buffer) {}

int MemoryInputStream::read(void* buffer, int n) {
    // A negative n counts as 0; with 10 bytes, position 7 and n 5, count is 3.
    const int count = std::clamp(n, 0, buffer_.length() - position_);
    if (count > 0) {
        std::memcpy(buffer, buffer_.data() + position_, static_cast<std::size_t>(count));
        position_ += count;
    }
    return count;
}

int MemoryInputStream::skip(int n) {
    const int count = std::clamp(n, 0, buffer_.length() - position_);
    position_ += count;
    return count;
}

bool MemoryInputStream::seek_to(int position) {
    // The end itself is a valid position, where read returns 0.
    if (position < 0 || position > buffer_.length()) {
        return false;
    }
    position_ = position;
    return true;
}
