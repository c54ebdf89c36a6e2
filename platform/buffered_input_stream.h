// An input stream that reads its source in blocks of fixed capacity, so that many small reads
// cost one platform read; a read of a whole block or more goes to the source directly. The source
// is not owned, must outlive this stream, and is not to be used while this stream is.
#pragma once

#include "platform/input_stream.h"

#include <vector>

class BufferedInputStream : public InputStream {
public:
    // A capacity below 1 counts as 1.
    BufferedInputStream(InputStream& source, int capacity);
    BufferedInputStream(const BufferedInputStream&) = delete;
    BufferedInputStream& operator=(const BufferedInputStream&) = delete;

    int read(void* buffer, int n) override;
    int skip(int n) override;
    bool is_open() override { return source_.is_open(); }
    int size() override { return source_.size(); }
    bool seek_to(int position) override;
    int tell() override { return start_ + next_; }

private:
    // Forgets the block; the source stands at `position`.
    void drop_block(int position);

    InputStream& source_;
    std::vector<unsigned char> block_;
    // The source position of the block's first byte.
    int start_ = 0;
    int filled_ = 0;
    // The block's next unread byte.
    int next_ = 0;
};
