/*
 * Checks how a stream over bytes in memory moves its position, and that it keeps those bytes when
 * their creator changes or drops its buffer.
 */
#include "platform/memory_input_stream.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MemoryInputStream, ReadsSkipsAndSeeksInsideItsBuffer) {
    MemoryInputStream stream(ByteBuffer(5, "abcde"));
    EXPECT_TRUE(stream.is_open());
    EXPECT_EQ(stream.size(), 5);
    char out[8] = {};
    EXPECT_EQ(stream.read(out, 2), 2);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_EQ(stream.skip(2), 2);
    EXPECT_EQ(stream.tell(), 4);
    // One of the five bytes is left, so asking for 8 yields 1.
    EXPECT_EQ(stream.read(out, 8), 1);
    EXPECT_EQ(out[0], 'e');
    EXPECT_EQ(stream.skip(3), 0);
    EXPECT_EQ(stream.read(out, 1), 0);

    EXPECT_TRUE(stream.seek_to(1));
    EXPECT_EQ(stream.read(out, 1), 1);
    EXPECT_EQ(out[0], 'b');
    EXPECT_TRUE(stream.seek_to(5)); // the end itself
    EXPECT_EQ(stream.read(out, 1), 0);
    EXPECT_FALSE(stream.seek_to(6));
    EXPECT_FALSE(stream.seek_to(-1));
    // The refused seeks to 6 and -1 left the position at 5.
    EXPECT_EQ(stream.tell(), 5);
    EXPECT_EQ(stream.skip(-3), 0);
    EXPECT_EQ(stream.tell(), 5);
}

TEST(MemoryInputStream, KeepsItsBytesAfterTheCreatorLetsGo) {
    // Held by pointer so that the creator's buffer can be destroyed before the stream is read.
    auto bytes = std::make_unique<ByteBuffer>(3, "xyz");
    MemoryInputStream stream(*bytes);
    bytes->mutable_data()[0] = 'Q'; // the creator writes to a block of its own
    bytes.reset();
    char out[3];
    ASSERT_EQ(stream.read(out, 3), 3);
    EXPECT_EQ(std::string(out, 3), "xyz");
}

} // namespace
