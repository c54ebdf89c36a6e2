// An output stream that gathers writes in a buffer of fixed capacity and hands the target whole
// buffers, so that many small fields cost one platform write. The target is not owned and must
// outlive this stream; flush (or destroy) this stream before the target closes.
#pragma once

#include "platform/byte_buffer.h"
#include "platform/output_stream.h"

class BufferedOutputStream : public OutputStream {
public:
    // A capacity below 1 counts as 1.
    BufferedOutputStream(OutputStream& target, int capacity);
    // Flushes.
    ~BufferedOutputStream();
    BufferedOutputStream(const BufferedOutputStream&) = delete;
    BufferedOutputStream& operator=(const BufferedOutputStream&) = delete;

    // n, or 0 as soon as the target takes less than a full buffer (the bytes of that buffer are
    // lost).
    int write(const void* bytes, int n) override;
    bool is_open() override { return target_.is_open(); }
    // Hands the filled part to the target; false when the target took less (those bytes are
    // lost).
    bool flush();

private:
    OutputStream& target_;
    ByteBuffer buffer_;
    int filled_ = 0;
};
