/*
 * Pins down how numbers and tokens are read from UTF-16 text and how numbers are written. The
 * parsers take a range of two pointers and return where they stopped, or null when there is no
 * number, so text after a number is no error. Tables hold the cases for int and double, and both
 * the value and the stopping point are compared.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

// stop counts from the start of the text, with blanks and sign included: "  -42" stops at 5. In
// cases that do not parse, value and stop are only filler.
struct IntCase {
    std::u16string text;
    bool parses;
    int value;
    // Units read, when it parses.
    std::size_t stop;
};

TEST(ParseIntText, TableOfCases) {
    // Wrapping is modulo 2^32, so 4294967297 gives 1. A sign must touch its digits, and the
    // non-ASCII digit U+0661 is refused.
    const IntCase cases[] = {
        {u"  -42", true, -42, 5},
        {u"12abc", true, 12, 2},
        {u"+7", true, 7, 2},
        {u"\t\r\n 0", true, 0, 5},
        {u"007 8", true, 7, 3},
        {u"2147483647", true, INT_MAX, 10},
        {u"-2147483648", true, INT_MIN, 11},
        // Overflow wraps as the device's int arithmetic does.
        {u"2147483648", true, INT_MIN, 10},
        {u"4294967297", true, 1, 10},
        {u"abc", false, 0, 0},
        {u"", false, 0, 0},
        {u"   ", false, 0, 0},
        {u"-", false, 0, 0},
        {u"  +", false, 0, 0},
        {u"- 5", false, 0, 0},
        {u"--5", false, 0, 0},
        {u"\u0661", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // A value that no case expects, so a parser that forgets to store its result is caught.
        int value = 12345;
        const char16_t* first = c.text.data();
        const char16_t* stop = parse_int_text(value, first, first + c.text.size());
        if (c.parses) {
            ASSERT_NE(stop, nullptr);
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(static_cast<std::size_t>(stop - first), c.stop);
        } else {
            EXPECT_EQ(stop, nullptr);
        }
        // parse_int accepts the same texts, including those with a tail such as "12abc".
        int whole = 0;
        EXPECT_EQ(parse_int(c.text, whole), c.parses);
    }
}

TEST(ParseIntText, StopsAtTheEndOfTheRange) {
    const std::u16string text = u"12345";
    int value = 0;
    // More digits follow the end of the range, so the parser must stop at the pointer and not at
    // the first non-digit.
    EXPECT_EQ(parse_int_text(value, text.data(), text.data() + 3), text.data() + 3);
    EXPECT_EQ(value, 123);
}

struct DoubleCase {
    std::u16string text;
    bool parses;
    double value;
    std::size_t stop;
};

TEST(ParseDoubleText, TableOfCases) {
    // An "e" without an exponent makes the whole text fail: "1e" is not read as 1. Blanks may
    // follow the "e", so "1e +3" is 1000. "0e400" must be 0, although zero times an infinite scale
    // would be NaN.
    const DoubleCase cases[] = {
        {u"3", true, 3.0, 1},
        {u"12", true, 12.0, 2},
        {u"12.5", true, 12.5, 4},
        {u"0.25", true, 0.25, 4},
        // The digits are summed with a decimal scale, not rounded from the text.
        {u"0.3", true, 0.30000000000000004, 3},
        {u".5", true, 0.5, 2},
        {u"-.5", true, -0.5, 3},
        {u"  +2.", true, 2.0, 5},
        {u"1e3", true, 1000.0, 3},
        {u"1.5e2", true, 150.0, 5},
        {u"2.5E-2", true, 2.5 * std::pow(10.0, -2), 6},
        {u"1e +3", true, 1000.0, 5},
        {u"7.e1x", true, 70.0, 4},
        {u"5 apples", true, 5.0, 1},
        {u"0e400", true, 0.0, 5},
        {u"1e400", true, std::numeric_limits<double>::infinity(), 5},
        {u".", false, 0, 0},
        {u"e5", false, 0, 0},
        {u"1e", false, 0, 0},
        {u"1ex", false, 0, 0},
        {u"+", false, 0, 0},
        {u"", false, 0, 0},
        {u"  ", false, 0, 0},
        {u"-x", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // Unlike in the int test, a failed parse must leave this value as it was.
        double value = 99.0;
        const char16_t* first = c.text.data();
        const char16_t* stop = parse_double_text(value, first, first + c.text.size());
        if (c.parses) {
            ASSERT_NE(stop, nullptr);
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(static_cast<std::size_t>(stop - first), c.stop);
        } else {
            EXPECT_EQ(stop, nullptr);
            EXPECT_EQ(value, 99.0);
        }
    }
}

TEST(FormatNumbers, IntAndDoubleAsPrintfWritesThem) {
    EXPECT_EQ(format_int(-3), "-3");
    EXPECT_EQ(format_int(0), "0");
    EXPECT_EQ(format_int(INT_MIN), "-2147483648");
    EXPECT_EQ(format_int(INT_MAX), "2147483647");

    EXPECT_EQ(format_double(1.0), "1.000000");
    EXPECT_EQ(format_double(-0.5), "-0.500000");
    EXPECT_EQ(format_double(0.0000004), "0.000000");
    EXPECT_EQ(format_double(2.0000005), "2.000001");
    EXPECT_EQ(format_double(123456789.125), "123456789.125000");
    EXPECT_EQ(format_double(std::numeric_limits<double>::infinity()), "inf");

    // 1e300 has 301 digits before the point, and ".000000" adds 7. The largest double has 309
    // digits, so with its sign the text is 317 characters long.
    const std::string huge = format_double(1e300);
    EXPECT_EQ(huge.size(), 301u + 7u);
    EXPECT_EQ(huge.substr(0, 17), "10000000000000000");
    EXPECT_EQ(huge.substr(huge.size() - 7), ".000000");
    const std::string largest = format_double(-std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 1u + 309u + 7u);
    EXPECT_EQ(largest.substr(0, 5), "-1797");
}

TEST(Tokens, ReadTokenAndSkipBlanks) {
    const std::u16string text = u"  key\tvalue";
    const char16_t* first = text.data();
    const char16_t* last = first + text.size();

    const char16_t* word = skip_blanks(first, last);
    EXPECT_EQ(word - first, 2);
    std::u16string token = u"old";
    // The token is replaced, not appended to: "old" is gone. Reading stops on the tab at index 5,
    // which the next skip_blanks passes over.
    const char16_t* stop = read_token(token, word, last);
    EXPECT_EQ(token, u"key");
    EXPECT_EQ(stop - first, 5);
    stop = read_token(token, skip_blanks(stop, last), last);
    EXPECT_EQ(token, u"value");
    EXPECT_EQ(stop, last);
    EXPECT_EQ(skip_blanks(stop, last), last);

    // An empty range still clears the token, and returns its start.
    EXPECT_EQ(read_token(token, first, first), first);
    EXPECT_EQ(token, u"");
}

} // namespace
