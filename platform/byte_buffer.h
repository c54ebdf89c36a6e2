// A view {block, offset, length} on a shared, reference-counted byte block. Copies share the
// block and cost one interlocked increment; writing goes through mutable_data, which first gives
// the writer a block of its own when others share it (copy on write). Only the reference count is
// thread-safe: a buffer may be handed to another thread and released there, the bytes are used by
// one thread at a time.
#pragma once

#include "ce/kernel/win_types.h"

#include <memory>

class ByteBuffer {
public:
    // An empty buffer.
    ByteBuffer();
    // `size` bytes of undefined contents (a negative size counts as 0).
    explicit ByteBuffer(int size);
    // A copy of `size` bytes.
    ByteBuffer(int size, const void* bytes);
    // A slice of `other`: `length` bytes from `offset` bytes after other's first byte. A slice that
    // would reach beyond `other` is cut to it, so that a view never leaves its block.
    ByteBuffer(const ByteBuffer& other, int offset, int length);
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    ~ByteBuffer();

    int length() const { return length_; }
    const unsigned char* data() const;
    // The view's first byte, writable; copies the view into a block of its own first when the
    // block is shared.
    unsigned char* mutable_data();
    // Copies min(other.length, length - position) bytes of other to `position`; the count copied.
    int copy_from(int position, const ByteBuffer& other);

private:
    struct Block {
        LONG references = 1;
        std::unique_ptr<unsigned char[]> data;
        int capacity = 0;
    };

    static Block* make_block(int capacity);
    static void retain(Block* block);
    static void release(Block* block);

    Block* block_;
    int offset_ = 0;
    int length_ = 0;
};
