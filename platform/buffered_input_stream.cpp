/*
 * Serves reads from a block in memory and refills it when it runs out. The source stands at start_
 * + filled_ while the caller's position is start_ + next_, so whatever moves the source must also
 * reset the block through drop_block.
 */
#include "platform/buffered_input_stream.h"

#include <algorithm>
#include <cstring>

BufferedInputStream::BufferedInputStream(InputStream& source, int capacity)
    : source_(source)
    , block_(static_cast<std::size_t>(std::max(capacity, 1)))
    , start_(source.tell()) {}

int BufferedInputStream::read(void* buffer, int n) {
    auto* out = static_cast<unsigned char*>(buffer);
    int done = 0;
    while (done < n) {
        if (next_ < filled_) {
            const int part = std::min(n - done, filled_ - next_);
            std::memcpy(out + done, block_.data() + next_, static_cast<std::size_t>(part));
            next_ += part;
            done += part;
            continue;
        }
        const int capacity = static_cast<int>(block_.size());
        // The block is used up here, so a large remainder can go straight to the caller's memory
        // without breaking the order of bytes.
        if (n - done >= capacity) {
            const int got = source_.read(out + done, n - done);
            drop_block(start_ + filled_ + std::max(got, 0));
            if (got <= 0) {
                break;
            }
            done += got;
            continue;
        }
        const int got = source_.read(block_.data(), capacity);
        // Only the positions are reset, so the bytes just read stay in block_; start_ must advance
        // by the old filled_ before the new count is stored.
        drop_block(start_ + filled_);
        if (got <= 0) {
            break;
        }
        filled_ = got;
    }
    return done;
}

int BufferedInputStream::skip(int n) {
    if (n >= -next_ && n <= filled_ - next_) {
        next_ += n;
        return n;
    }
    // The source stands behind the block: it moves from there to where the skip ends.
    const int behind = filled_ - next_;
    // With 54 unread bytes, a skip of 100 moves the source by only 46, and the result adds the 54
    // back.
    const int moved = source_.skip(n - behind);
    drop_block(source_.tell());
    return moved + behind;
}

bool BufferedInputStream::seek_to(int position) {
    if (position >= start_ && position <= start_ + filled_) {
        next_ = position - start_;
        return true;
    }
    if (!source_.seek_to(position)) {
        return false;
    }
    drop_block(position);
    return true;
}

void BufferedInputStream::drop_block(int position) {
    start_ = position;
    filled_ = 0;
    next_ = 0;
}
