/*
 * Checks conversion between byte strings and UTF-16 text, range copies, case mapping and character
 * classes. The functions that take an output string replace what it held and return the end of the
 * input range, while widened and narrowed return a whole string.
 */
#include "platform/wide_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(WideText, WidenGivesOneUnitPerByte) {
    // These bytes lie where the ANSI code page differs from plain widening or leaves a gap: 80 is
    // the euro sign, E9 keeps its value, and 81 has no character, so it becomes the control unit
    // U+0081.
    const std::string bytes = "Hi \x80\xE9\x81";
    std::u16string wide = u"old";
    EXPECT_EQ(widen(wide, bytes.data(), bytes.data() + bytes.size()), bytes.data() + bytes.size());
    EXPECT_EQ(wide, u"Hi \u20AC\u00E9\u0081");
    EXPECT_EQ(widened(""), u"");
    // The explicit length keeps the zero in the middle; a plain literal would end there.
    EXPECT_EQ(widened(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(WideText, NarrowAndWidenAreInverseForEveryByte) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    EXPECT_EQ(narrowed(widened(bytes)), bytes);
}

TEST(WideText, NarrowGoesThroughTheAnsiCodePage) {
    const std::u16string text = u"Жук \u20AC";
    std::string out = "old";
    EXPECT_EQ(narrow(out, text.data(), text.data() + text.size()), text.data() + text.size());
    EXPECT_EQ(out, "??? \x80");

    // A letter and its combining mark become one byte; the buffer keeps one byte per unit.
    const std::u16string composed = u"e\u0301!";
    narrow(out, composed.data(), composed.data() + composed.size());
    // Three units give two bytes, so the last position stays zero and the length 3 makes the
    // comparison include it.
    EXPECT_EQ(out, std::string("\xE9!\0", 3));

    const std::u16string empty;
    EXPECT_EQ(narrow(out, empty.data(), empty.data()), empty.data());
    EXPECT_EQ(out, "");
}

TEST(WideText, AssignCopiesTheRange) {
    const std::u16string wide = u"abcdef";
    std::u16string wide_out;
    EXPECT_EQ(assign_wide(wide_out, wide.data() + 1, wide.data() + 4), wide.data() + 4);
    EXPECT_EQ(wide_out, u"bcd");
    const std::string narrow_text = "abcdef";
    std::string narrow_out;
    EXPECT_EQ(assign_narrow(narrow_out, narrow_text.data() + 2, narrow_text.data() + 6),
              narrow_text.data() + 6);
    EXPECT_EQ(narrow_out, "cdef");
}

TEST(WideText, CaseMappingIsUnicodeWideAndKeepsTheLength) {
    // The C locale's own mapping covers ASCII letters, so the Cyrillic results must not depend on
    // the process locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(to_lower(u"SmartPhone ПРИВЕТ Ä"), u"smartphone привет ä");
    EXPECT_EQ(to_upper(u"smartphone привет ä"), u"SMARTPHONE ПРИВЕТ Ä");
    // The full upper case of ß is two letters, which would lengthen the text, so it stays.
    EXPECT_EQ(to_upper(u"straße"), u"STRAßE");
    EXPECT_EQ(to_lower(u""), u"");
}

TEST(WideText, SpaceAndDigitClasses) {
    for (const char16_t unit : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r'}) {
        EXPECT_TRUE(is_space(unit)) << static_cast<int>(unit);
        EXPECT_FALSE(is_digit(unit));
    }
    for (char16_t unit = u'0'; unit <= u'9'; ++unit) {
        EXPECT_TRUE(is_digit(unit));
        EXPECT_FALSE(is_space(unit));
    }
    for (const char16_t unit : {u'a', u'-', u'.', u'\0', u'\u0660'}) {
        EXPECT_FALSE(is_space(unit)) << static_cast<int>(unit);
        EXPECT_FALSE(is_digit(unit)) << static_cast<int>(unit);
    }
}

} // namespace
