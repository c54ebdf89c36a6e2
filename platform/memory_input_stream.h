// An input stream over the bytes of a ByteBuffer, which it shares with its creator.
#pragma once

#include "platform/byte_buffer.h"
#include "platform/input_stream.h"

class MemoryInputStream : public InputStream {
public:
    explicit MemoryInputStream(const ByteBuffer& buffer);

    int read(void* buffer, int n) override;
    int skip(int n) override;
    bool is_open() override { return true; }
    int size() override { return buffer_.length(); }
    // Fails, and leaves the position alone, outside 0..size.
    bool seek_to(int position) override;
    int tell() override { return position_; }

private:
    ByteBuffer buffer_;
    int position_ = 0;
};
