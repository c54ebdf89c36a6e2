/*
 * Runs the same reads, skips and seeks on a buffered stream and on a plain memory stream over the
 * same bytes, and expects the same answers and positions. A source that counts its reads stands
 * under the buffer, which also lets the saving in source reads be measured. Each buffered stream
 * is built on a source declared before it, so the source outlives it.
 */
#include "platform/buffered_input_stream.h"

#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A memory source that counts the reads it is asked for.
class CountingSource : public InputStream {
public:
    explicit CountingSource(const ByteBuffer& bytes)
        : memory_(bytes) {}
    int read(void* buffer, int n) override {
        ++reads;
        return memory_.read(buffer, n);
    }
    int skip(int n) override { return memory_.skip(n); }
    bool is_open() override { return true; }
    int size() override { return memory_.size(); }
    bool seek_to(int position) override { return memory_.seek_to(position); }
    int tell() override { return memory_.tell(); }

    int reads = 0;

private:
    MemoryInputStream memory_;
};

ByteBuffer numbered_bytes(int size) {
    ByteBuffer bytes(size);
    for (int i = 0; i < size; ++i) {
        // Within 256 bytes, i * 7 takes every byte value once; i / 256 shifts the next stretch by
        // one. Bytes 0 and 256 are 0 and 1, so data taken from the wrong 256-byte block is
        // noticed.
        bytes.mutable_data()[i] = static_cast<unsigned char>(i * 7 + i / 256);
    }
    return bytes;
}

// Reads, skips and seeks of every size, in and across blocks and past the end, give what the
// unbuffered source gives.
TEST(BufferedInputStream, AnswersEveryOperationAsItsSourceWould) {
    const ByteBuffer bytes = numbered_bytes(3000);
    for (const int capacity : {1, 7, 256, 4096}) {
        SCOPED_TRACE(capacity);
        MemoryInputStream plain(bytes);
        CountingSource source(bytes);
        BufferedInputStream buffered(source, capacity);
        // Seeding with the capacity gives the same steps on every run, so a failure can be
        // repeated.
        std::mt19937 random(capacity);
        for (int step = 0; step < 2000; ++step) {
            const int kind = static_cast<int>(random() % 4);
            const int n = static_cast<int>(random() % 600);
            if (kind <= 1) {
                // The extra byte keeps data() valid when n is 0 and reveals a write past n. The
                // 0xAA filling also shows whether a short read leaves the rest untouched.
                std::vector<unsigned char> expected(static_cast<std::size_t>(n) + 1, 0xAA);
                std::vector<unsigned char> got(expected);
                ASSERT_EQ(buffered.read(got.data(), n), plain.read(expected.data(), n));
                ASSERT_EQ(got, expected);
            } else if (kind == 2) {
                ASSERT_EQ(buffered.skip(n), plain.skip(n));
            } else {
                // Positions reach 3199 in a source of 3000 bytes, so some seeks aim past the end.
                const int position = static_cast<int>(random() % 3200);
                ASSERT_EQ(buffered.seek_to(position), plain.seek_to(position));
            }
            ASSERT_EQ(buffered.tell(), plain.tell());
        }
        EXPECT_EQ(buffered.size(), 3000);
    }
}

TEST(BufferedInputStream, SmallReadsCostOneSourceReadPerBlock) {
    const ByteBuffer bytes = numbered_bytes(1000);
    CountingSource source(bytes);
    BufferedInputStream buffered(source, 256);
    std::string all;
    char chunk[10];
    // Ten does not divide 256: the 26th read takes bytes 250 to 259, six from one block and four
    // from the next, and must still return 10.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(buffered.read(chunk, 10), 10);
        all.append(chunk, 10);
    }
    EXPECT_EQ(all, std::string(reinterpret_cast<const char*>(bytes.data()), 1000));
    // 1000 bytes are three blocks of 256 and one of 232. The count is checked before the read at
    // the end, which may ask the source again.
    EXPECT_EQ(source.reads, 4);
    EXPECT_EQ(buffered.read(chunk, 10), 0);
}

// A stream that starts in the middle of its source goes on from there.
TEST(BufferedInputStream, StartsWhereTheSourceStands) {
    const ByteBuffer bytes = numbered_bytes(100);
    MemoryInputStream source(bytes);
    ASSERT_TRUE(source.seek_to(40));
    BufferedInputStream buffered(source, 16);
    EXPECT_EQ(buffered.tell(), 40);
    unsigned char byte = 0;
    ASSERT_EQ(buffered.read(&byte, 1), 1);
    EXPECT_EQ(byte, bytes.data()[40]);
}

} // namespace
