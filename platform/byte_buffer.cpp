#include "platform/byte_buffer.h"

#include "platform/interlocked.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// The block's lifetime follows its interlocked count, not a scope, so it is handed between
// owners as a plain pointer; make_block and release are its only creator and destroyer.
ByteBuffer::Block* ByteBuffer::make_block(int capacity) {
    auto block = std::make_unique<Block>();
    block->capacity = std::max(capacity, 0);
    block->data =
        std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(block->capacity));
    return block.release();
}

void ByteBuffer::retain(Block* block) {
    interlocked_increment(&block->references);
}

void ByteBuffer::release(Block* block) {
    if (interlocked_decrement(&block->references) == 0) {
        std::unique_ptr<Block> last(block);
    }
}

ByteBuffer::ByteBuffer()
    : block_(make_block(0)) {}

ByteBuffer::ByteBuffer(int size)
    : block_(make_block(size))
    , length_(block_->capacity) {}

ByteBuffer::ByteBuffer(int size, const void* bytes)
    : ByteBuffer(size) {
    if (length_ > 0) {
        std::memcpy(block_->data.get(), bytes, static_cast<std::size_t>(length_));
    }
}

ByteBuffer::ByteBuffer(const ByteBuffer& other, int offset, int length)
    : block_(other.block_) {
    retain(block_);
    offset = std::clamp(offset, 0, other.length_);
    offset_ = other.offset_ + offset;
    length_ = std::clamp(length, 0, other.length_ - offset);
}

ByteBuffer::ByteBuffer(const ByteBuffer& other)
    : block_(other.block_)
    , offset_(other.offset_)
    , length_(other.length_) {
    retain(block_);
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    retain(other.block_); // before the own block goes: safe for self-assignment
    release(block_);
    block_ = other.block_;
    offset_ = other.offset_;
    length_ = other.length_;
    return *this;
}

ByteBuffer::~ByteBuffer() {
    release(block_);
}

const unsigned char* ByteBuffer::data() const {
    return block_->data.get() + offset_;
}

unsigned char* ByteBuffer::mutable_data() {
    if (std::atomic_ref<LONG>(block_->references).load() != 1) {
        Block* own = make_block(length_);
        if (length_ > 0) {
            std::memcpy(own->data.get(), data(), static_cast<std::size_t>(length_));
        }
        release(block_);
        block_ = own;
        offset_ = 0;
    }
    return block_->data.get() + offset_;
}

int ByteBuffer::copy_from(int position, const ByteBuffer& other) {
    if (position < 0 || position >= length_) {
        return 0;
    }
    const int count = std::min(other.length_, length_ - position);
    if (count <= 0) {
        return 0;
    }
    // Other may share the block or be this very view: its bytes are taken after the own block is
    // settled, and may overlap the target.
    unsigned char* target = mutable_data() + position;
    std::memmove(target, other.data(), static_cast<std::size_t>(count));
    return count;
}
