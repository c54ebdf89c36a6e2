#include "platform/binary_records.h"

#include "platform/buffered_output_stream.h"
#include "platform/file_stream.h"
#include "platform/memory_input_stream.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class ByteSink : public OutputStream {
public:
    int write(const void* buffer, int n) override {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        this->bytes.insert(this->bytes.end(), bytes, bytes + n);
        return n;
    }
    bool is_open() override { return true; }

    Bytes bytes;
};

MemoryInputStream input_of(const Bytes& bytes) {
    return MemoryInputStream(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
}

TEST(BinaryRecords, IntegersAreLittleEndianAndReadBackSignExtended) {
    struct Case {
        int value;
        int width;
        Bytes bytes;
        int read_back;
    };
    const Case cases[] = {
        {1, 1, {0x01}, 1},
        {-1, 1, {0xFF}, -1},
        {200, 1, {0xC8}, -56},
        {0x1234, 2, {0x34, 0x12}, 0x1234},
        {40000, 2, {0x40, 0x9C}, 40000 - 65536},
        {0x123456, 3, {0x56, 0x34, 0x12}, 0x123456},
        {-8388608, 3, {0x00, 0x00, 0x80}, -8388608},
        {0x12345678, 4, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {-2, 4, {0xFE, 0xFF, 0xFF, 0xFF}, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.width);
        ByteSink sink;
        ASSERT_TRUE(write_int(sink, c.value, c.width));
        EXPECT_EQ(sink.bytes, c.bytes);
        auto input = input_of(c.bytes);
        int out = 0;
        ASSERT_TRUE(read_int(input, out, c.width));
        EXPECT_EQ(out, c.read_back);
        EXPECT_EQ(input.tell(), c.width);
    }
}

TEST(BinaryRecords, IntegerWidthsOutsideTheirRangeAndShortInputFail) {
    ByteSink sink;
    EXPECT_FALSE(write_int(sink, 1, 0));
    EXPECT_FALSE(write_int(sink, 1, 5));
    EXPECT_TRUE(sink.bytes.empty());

    auto input = input_of({0x80, 0x7F});
    int out = 42;
    EXPECT_FALSE(read_int(input, out, 5));
    EXPECT_FALSE(read_int(input, out, -1));
    EXPECT_EQ(out, 42);
    EXPECT_TRUE(read_int(input, out, 0)); // reads nothing, gives 0
    EXPECT_EQ(out, 0);
    EXPECT_EQ(input.tell(), 0);
    EXPECT_TRUE(read_int(input, out, 1));
    EXPECT_EQ(out, -128);
    out = 42;
    EXPECT_FALSE(read_int(input, out, 2)); // one byte left
    EXPECT_EQ(out, 42);

    auto max_short = input_of({0xFF, 0x7F});
    ASSERT_TRUE(read_int(max_short, out, 2));
    EXPECT_EQ(out, 32767);
}

// A text whose units differ in both bytes, so that unit order and byte order show.
std::u16string text_of_length(std::size_t units) {
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) {
        text[i] = static_cast<char16_t>(0x0100 + (i * 7) % 0xD000);
    }
    return text;
}

TEST(BinaryRecords, StringPrefixesForEveryCountWidth) {
    struct Case {
        std::size_t units;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {2, {0x02}},
        {127, {0x7F}},
        {128, {0xFE, 0x80, 0x00}},
        {200, {0xFE, 0xC8, 0x00}},
        {32767, {0xFE, 0xFF, 0x7F}},
        {32768, {0xFD, 0x00, 0x80, 0x00}},
        {40000, {0xFD, 0x40, 0x9C, 0x00}},
        {8388608, {0xFC, 0x00, 0x00, 0x80, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const std::u16string text = text_of_length(c.units);
        ByteSink sink;
        ASSERT_TRUE(write_wstring(sink, text));
        ASSERT_EQ(sink.bytes.size(), c.prefix.size() + 2 * c.units);
        EXPECT_EQ(Bytes(sink.bytes.begin(), sink.bytes.begin() + c.prefix.size()), c.prefix);
        if (c.units > 0) {
            EXPECT_EQ(sink.bytes[c.prefix.size()], 0x00); // first unit 0x0100, low byte first
            EXPECT_EQ(sink.bytes[c.prefix.size() + 1], 0x01);
        }
        auto input = input_of(sink.bytes);
        std::u16string out = u"previous";
        ASSERT_TRUE(read_wstring(input, out));
        EXPECT_TRUE(out == text);
        EXPECT_EQ(input.tell(), input.size());
    }

    ByteSink sink;
    ASSERT_TRUE(write_wstring(sink, u"AB"));
    EXPECT_EQ(sink.bytes, (Bytes{0x02, 0x41, 0x00, 0x42, 0x00}));
}

TEST(BinaryRecords, DamagedStringsFail) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::u16string left_in_out;
    };
    const Case cases[] = {
        {"long count of 0", {0xFE, 0x00, 0x00}, u"previous"},
        {"negative long count", {0xFE, 0xFF, 0xFF}, u"previous"},
        {"count width 5", {0xFB, 0x01, 0x00, 0x00, 0x00, 0x00}, u"previous"},
        {"count cut short", {0xFD, 0x01}, u"previous"},
        {"no prefix at all", {}, u"previous"},
        {"third unit missing", {0x03, 0x41, 0x00, 0x42}, u"A"},
        {"1-byte long count of 0", {0xFF, 0x00}, u"previous"},
        // A count far beyond the bytes left is not believed.
        {"huge count", {0xFC, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00}, u"A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = input_of(c.bytes);
        std::u16string out = u"previous";
        EXPECT_FALSE(read_wstring(input, out));
        EXPECT_EQ(out, c.left_in_out);
        EXPECT_LT(out.capacity(), 1000u); // the huge count was never allocated
    }

    // The writer never makes a 1-byte long count, but the reader takes it.
    auto input = input_of({0xFF, 0x02, 0x41, 0x00, 0x42, 0x00});
    std::u16string out;
    ASSERT_TRUE(read_wstring(input, out));
    EXPECT_EQ(out, u"AB");
}

// The way the shell keeps its record files: written through a 4096-byte buffer into a created
// file, read back whole into one buffer and parsed from memory.
TEST(BinaryRecords, ARecordFileRoundTripsThroughTheFileStreams) {
    test::ScratchDevice device;
    const std::u16string long_text = text_of_length(5000); // more than one buffer
    {
        FileStream file(u"%app_path%/pages.db", FileStream::mode_create);
        ASSERT_TRUE(file.is_open());
        BufferedOutputStream output(file, 4096);
        ASSERT_TRUE(write_int(output, 2, 4));
        ASSERT_TRUE(write_wstring(output, u"AB"));
        ASSERT_TRUE(write_int(output, -3, 2));
        ASSERT_TRUE(write_wstring(output, long_text));
    }
    std::ifstream host(device.host("Program Files/Hearthpane/pages.db"), std::ios::binary);
    const Bytes on_disk{std::istreambuf_iterator<char>(host), std::istreambuf_iterator<char>()};
    ASSERT_EQ(on_disk.size(), 4u + 5u + 2u + 3u + 10000u);
    EXPECT_EQ(Bytes(on_disk.begin(), on_disk.begin() + 14),
              (Bytes{0x02, 0x00, 0x00, 0x00, 0x02, 0x41, 0x00, 0x42, 0x00, 0xFD, 0xFF, 0xFE, 0x88,
                     0x13}));

    FileStream file(u"%app_path%/pages.db", FileStream::mode_read);
    ByteBuffer whole(file.size());
    ASSERT_EQ(file.read(whole.mutable_data(), whole.length()), whole.length());
    MemoryInputStream input(whole);
    int count = 0;
    int delta = 0;
    std::u16string first;
    std::u16string second;
    ASSERT_TRUE(read_int(input, count, 4));
    ASSERT_TRUE(read_wstring(input, first));
    ASSERT_TRUE(read_int(input, delta, 2));
    ASSERT_TRUE(read_wstring(input, second));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, u"AB");
    EXPECT_EQ(delta, -3);
    EXPECT_TRUE(second == long_text);
    EXPECT_EQ(input.tell(), input.size());
}

} // namespace
