/*
 * Checks how word_wrap splits a text into spans of start and length, counted in units. The caller
 * passes running widths, a maximum width and an offset already used on the first line. A table
 * covers even widths, and a second test covers uneven ones.
 */
#include "platform/word_wrap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Lets GoogleTest print spans in failure messages. It stands outside the unnamed namespace because
// GoogleTest finds it through the namespace of its argument.
void PrintTo(const TextSpan& span, std::ostream* out) {
    *out << "(" << span.start << ", " << span.length << ")";
}

namespace {

// Running widths of a text whose units are each `unit_width` wide, in a vector of exactly one
// entry per unit so that a read outside it is caught.
std::vector<int> even_widths(std::u16string_view text, int unit_width) {
    std::vector<int> widths;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // Entry k includes unit k itself, so three units of width 10 give 10, 20, 30 and not 0,
        // 10, 20.
        widths.push_back(static_cast<int>(k + 1) * unit_width);
    }
    return widths;
}

struct WrapCase {
    const char* what;
    std::u16string text;
    int max_width;
    // With width 35 and offset 30, 5 pixels remain, so "one" moves down and leaves an empty first
    // span.
    int first_line_offset;
    std::vector<TextSpan> lines;
};

TEST(WordWrap, TableOfCasesWithUnitsTenPixelsWide) {
    // A blank or line feed that ends a line belongs to no span. "one two three" at 75 fits "one
    // two" (70), drops the blank at 7 and goes on at 8.
    const WrapCase cases[] = {
        {"empty text", u"", 50, 0, {{0, 0}}},
        {"fits", u"one two", 100, 0, {{0, 7}}},
        {"one word per line; the blank is in neither", u"one two", 35, 0, {{0, 3}, {4, 3}}},
        {"a word exactly as wide as the line fits", u"ab cd", 20, 0, {{0, 2}, {3, 2}}},
        {"break before the last word", u"one two three", 75, 0, {{0, 7}, {8, 5}}},
        {"a long word breaks where it overflows", u"abcdef", 25, 0, {{0, 2}, {2, 2}, {4, 2}}},
        {"line feeds", u"a\n\nb", 100, 0, {{0, 1}, {2, 0}, {3, 1}}},
        {"a line feed at the end", u"ab\n", 100, 0, {{0, 2}, {3, 0}}},
        {"a line feed at the start", u"\nab", 100, 0, {{0, 0}, {1, 2}}},
        {"a line feed where the line overflows", u"abc\nd", 30, 0, {{0, 3}, {4, 1}}},
        {"tab and zero-width space are breaks", u"ab\tc\u200Bde", 25, 0, {{0, 2}, {3, 1}, {5, 2}}},
        {"blanks without a break stay in the line", u"a  b", 100, 0, {{0, 4}}},
        {"text that begins with a blank", u" ab", 15, 0, {{0, 1}, {1, 1}, {2, 1}}},
        {"offset: the first word goes to the next line", u"one", 35, 30, {{0, 0}, {0, 3}}},
        {"offset: the first line keeps what fits", u"a bc", 35, 10, {{0, 1}, {2, 2}}},
        {"offset: a long word starts on the next line", u"abcd", 25, 20, {{0, 0}, {0, 2}, {2, 2}}},
        {"zero width: one unit per line", u"ab", 0, 0, {{0, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(word_wrap(c.text, c.max_width, even_widths(c.text, 10), c.first_line_offset),
                  c.lines);
    }
}

TEST(WordWrap, UnevenWidthsCountPerUnit) {
    // "iW Wi": narrow i (4 px), wide W (16 px), blank 5 px.
    const std::u16string text = u"iW Wi";
    // Widths run from the start of the text, so a later line must subtract what came before it. At
    // 24, "iW" ends at 20 and the blank would reach 25; "Wi" then takes 45 - 25 = 20 and fits.
    const std::vector<int> widths = {4, 20, 25, 41, 45};
    EXPECT_EQ(word_wrap(text, 24, widths, 0), (std::vector<TextSpan>{{0, 2}, {3, 2}}));
    EXPECT_EQ(word_wrap(text, 45, widths, 0), (std::vector<TextSpan>{{0, 5}}));
}

} // namespace
