/*
 * Checks when a buffered output stream passes bytes on, by looking at the list of writes its
 * target has recorded. Full buffers go out by themselves, the rest on a flush or on destruction,
 * and a target that takes too little turns into a failed write or flush. The target is declared
 * before the streams on it, because their destructors still write to it.
 */
#include "platform/buffered_output_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target that records each write and can be told to take fewer bytes.
class RecordingStream : public OutputStream {
public:
    int write(const void* buffer, int n) override {
        // Even a short or empty write is recorded, so writes.size() counts the calls and not the
        // bytes.
        const int taken = std::min(n, limit);
        writes.emplace_back(static_cast<const char*>(buffer), static_cast<std::size_t>(taken));
        return taken;
    }
    bool is_open() override { return open; }

    std::vector<std::string> writes;
    int limit = 1 << 30;
    bool open = true;
};

TEST(BufferedOutputStream, HandsTheTargetWholeBuffers) {
    RecordingStream target;
    {
        BufferedOutputStream stream(target, 4096);
        for (int i = 0; i < 4097; ++i) {
            const char byte = static_cast<char>(i);
            ASSERT_EQ(stream.write(&byte, 1), 1);
        }
        // The 4097th byte is still held: only the full 4096 have gone out.
        ASSERT_EQ(target.writes.size(), 1u);
        EXPECT_EQ(target.writes[0].size(), 4096u);
        EXPECT_EQ(target.writes[0][4095], static_cast<char>(4095));
        EXPECT_TRUE(stream.flush());
        ASSERT_EQ(target.writes.size(), 2u);
        EXPECT_EQ(target.writes[1], std::string(1, static_cast<char>(4096)));
        // With nothing held, a flush succeeds without calling the target.
        EXPECT_TRUE(stream.flush());
        EXPECT_EQ(target.writes.size(), 2u);

        // A write larger than the buffer goes through it in buffer-sized pieces.
        const std::string big(10, 'b');
        // This second stream shares the target, so its pieces follow as writes[2] and writes[3],
        // and two bytes stay held.
        BufferedOutputStream small(target, 4);
        EXPECT_EQ(small.write(big.data(), 10), 10);
        EXPECT_EQ(target.writes.size(), 4u);
        EXPECT_EQ(target.writes[3], "bbbb");
        ASSERT_EQ(stream.write("tail", 4), 4);
    } // both flush when destroyed
    // Destruction runs in reverse order of declaration: the small stream's "bb" comes before
    // "tail".
    ASSERT_EQ(target.writes.size(), 6u);
    EXPECT_EQ(target.writes[4], "bb");
    EXPECT_EQ(target.writes[5], "tail");
}

TEST(BufferedOutputStream, AShortTargetWriteFailsTheWrite) {
    RecordingStream target;
    target.limit = 3;
    BufferedOutputStream stream(target, 4);
    EXPECT_EQ(stream.write("ab", 2), 2);
    // "cd" fills the buffer to "abcd", of which the target takes three bytes, so the whole write
    // reports 0. The stream still accepts "g" afterwards.
    EXPECT_EQ(stream.write("cdef", 4), 0);
    EXPECT_EQ(target.writes.size(), 1u);
    EXPECT_EQ(stream.write("g", 1), 1);
    target.limit = 0;
    EXPECT_FALSE(stream.flush()); // the byte it held is lost, and said so
    target.open = false;
    EXPECT_FALSE(stream.is_open());
}

} // namespace
