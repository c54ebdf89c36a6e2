/*
 * Checks how text is read from a stream: a leading FF FE with an even number of bytes is taken as
 * UTF-16, the other inputs as 8-bit text. read_text fills the out that fits and tells which by its
 * result, while read_text_wide and read_text_narrow convert to one width. The limit counts bytes,
 * the mark among them.
 */
#include "platform/text_file.h"

#include "platform/memory_input_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Takes the length from the string and not from a NUL, since UTF-16 bytes contain zeros.
MemoryInputStream input_of(const std::string& bytes) {
    return MemoryInputStream(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()));
}

TEST(TextFile, TellsUtf16FromEightBitText) {
    struct Case {
        const char* name;
        std::string bytes;
        int max;
        bool wide;
        std::string narrow_text;
        std::u16string wide_text;
    };
    // The literals are split behind \xFE because A is a hex digit and would be read into the
    // escape. With a limit of 4, the six bytes of AB give the mark and A alone.
    const Case cases[] = {
        {"marked UTF-16",
         std::string("\xFF\xFE"
                     "A\0",
                     4),
         INT_MAX, true, "", u"A"},
        {"mark, odd length",
         "\xFF\xFE"
         "A",
         INT_MAX, false,
         "\xFF\xFE"
         "A",
         u""},
        {"empty", "", INT_MAX, false, "", u""},
        {"one byte", "x", INT_MAX, false, "x", u""},
        {"8-bit, even length", "ab#cd\n", INT_MAX, false, "ab#cd\n", u""},
        {"limited by max", "abcdef", 3, false, "abc", u""},
        {"UTF-16 limited by max",
         std::string("\xFF\xFE"
                     "A\0B\0",
                     6),
         4, true, "", u"A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = input_of(c.bytes);
        std::string narrow;
        std::u16string wide;
        EXPECT_EQ(read_text(input, narrow, wide, c.max), c.wide);
        EXPECT_EQ(narrow, c.narrow_text);
        EXPECT_EQ(wide, c.wide_text);
    }
}

TEST(TextFile, ReadsFromTheCurrentPosition) {
    auto input = input_of(std::string("12\xFF\xFE"
                                      "B\0",
                                      6));
    // Skips 12, so the mark is looked for at the current position; from the start of the stream
    // these bytes would be 8-bit text.
    ASSERT_TRUE(input.seek_to(2));
    std::string narrow;
    std::u16string wide;
    EXPECT_TRUE(read_text(input, narrow, wide, INT_MAX));
    EXPECT_EQ(wide, u"B");
}

TEST(TextFile, ConvertsToTheWantedWidth) {
    auto eight_bit = input_of("12#\\Windows\\caf\xE9.exe");
    EXPECT_EQ(read_text_wide(eight_bit, INT_MAX), u"12#\\Windows\\caf\u00e9.exe");
    auto utf16 = input_of(std::string("\xFF\xFE"
                                      "9\0#\0",
                                      6));
    EXPECT_EQ(read_text_wide(utf16, INT_MAX), u"9#");

    auto wide_text = input_of(std::string("\xFF\xFE"
                                          "A\0\xE9\0",
                                          6));
    EXPECT_EQ(read_text_narrow(wide_text, INT_MAX), "A\xE9");
    auto narrow_text = input_of("plain");
    EXPECT_EQ(read_text_narrow(narrow_text, INT_MAX), "plain");
}

} // namespace
