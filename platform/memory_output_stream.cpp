#include "platform/memory_output_stream.h"

int MemoryOutputStream::write(const void* buffer, int n) {
    if (n <= 0) {
        return 0;
    }
    const auto* first = static_cast<const unsigned char*>(buffer);
    bytes_.insert(bytes_.end(), first, first + n);
    return n;
}
