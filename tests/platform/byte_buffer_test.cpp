#include "platform/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string text_of(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data()),
                       static_cast<std::size_t>(buffer.length()));
}

TEST(ByteBuffer, CopiesShareTheBlockUntilOneWrites) {
    ByteBuffer original(5, "hello");
    ByteBuffer copy(original);
    ByteBuffer assigned;
    assigned = original;
    EXPECT_EQ(copy.data(), original.data());
    EXPECT_EQ(assigned.data(), original.data());

    copy.mutable_data()[0] = 'j';
    EXPECT_EQ(text_of(copy), "jello");
    EXPECT_EQ(text_of(original), "hello");
    EXPECT_EQ(text_of(assigned), "hello");
    EXPECT_NE(copy.data(), original.data());

    // A sole owner writes in place.
    const unsigned char* own = copy.data();
    EXPECT_EQ(copy.mutable_data(), own);

    assigned = assigned;
    EXPECT_EQ(text_of(assigned), "hello");
    original = ByteBuffer();
    EXPECT_EQ(original.length(), 0);
    EXPECT_EQ(text_of(assigned), "hello"); // the block lives while a copy refers to it
}

TEST(ByteBuffer, ASliceWritesAtItsOwnFirstByte) {
    ByteBuffer whole(10, "0123456789");
    ByteBuffer slice(whole, 3, 4);
    EXPECT_EQ(text_of(slice), "3456");
    EXPECT_EQ(slice.data(), whole.data() + 3);

    // Shared: the slice gets a block of its own, and still begins at its first byte.
    unsigned char* first = slice.mutable_data();
    EXPECT_EQ(first, slice.data());
    first[0] = 'x';
    EXPECT_EQ(text_of(slice), "x456");
    EXPECT_EQ(text_of(whole), "0123456789");

    // Alone: the slice writes into the block it views.
    ByteBuffer lone_slice(ByteBuffer(10, "0123456789"), 6, 2);
    EXPECT_EQ(text_of(lone_slice), "67");
    const unsigned char* before = lone_slice.data();
    EXPECT_EQ(lone_slice.mutable_data(), before);

    // A slice of a slice counts from the outer slice's first byte; one beyond its view is cut.
    ByteBuffer inner(slice, 1, 10);
    EXPECT_EQ(text_of(inner), "456");
}

TEST(ByteBuffer, CopyFromCopiesWhatFits) {
    ByteBuffer target(6, "......");
    ByteBuffer source(4, "abcd");
    EXPECT_EQ(target.copy_from(0, source), 4);
    EXPECT_EQ(text_of(target), "abcd..");
    EXPECT_EQ(target.copy_from(4, source), 2);
    EXPECT_EQ(text_of(target), "abcdab");
    EXPECT_EQ(target.copy_from(6, source), 0);
    EXPECT_EQ(target.copy_from(-1, source), 0);
    EXPECT_EQ(text_of(source), "abcd");

    // Into a shared block: the copy goes to this view alone.
    ByteBuffer shared(target);
    EXPECT_EQ(target.copy_from(1, ByteBuffer(target, 0, 2)), 2);
    EXPECT_EQ(text_of(target), "aabdab");
    EXPECT_EQ(text_of(shared), "abcdab");
}

} // namespace
