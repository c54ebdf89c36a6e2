/*
 * Pins down the string helpers and the << builders at their edges: empty arguments, missing
 * separators, characters outside the 8-bit code page, and calls whose out is also their input.
 * Some calls work on the out of the one before, so their order matters.
 */
#include "platform/string_builder.h"
#include "platform/string_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringOps, StripPrefix) {
    std::u16string rest = u"unchanged";
    EXPECT_FALSE(strip_prefix(u"abc", u"abd", rest));
    EXPECT_FALSE(strip_prefix(u"abc", u"ABC", rest));
    EXPECT_FALSE(strip_prefix(u"ab", u"abc", rest));
    EXPECT_EQ(rest, u"unchanged");
    EXPECT_TRUE(strip_prefix(u"abc", u"ab", rest));
    EXPECT_EQ(rest, u"c");
    EXPECT_TRUE(strip_prefix(u"abc", u"", rest));
    EXPECT_EQ(rest, u"abc");
    EXPECT_TRUE(strip_prefix(rest, u"a", rest));
    EXPECT_EQ(rest, u"bc");
}

TEST(StringOps, ReplaceAllNeverSearchesInsertedText) {
    std::u16string out;
    // Each a becomes aa once, giving six; searching the inserted text would find a new match
    // forever.
    replace_all(out, u"aaa", u"a", u"aa");
    EXPECT_EQ(out, u"aaaaaa");
    replace_all(out, u"a\nb\n", u"\n", u" ");
    EXPECT_EQ(out, u"a b ");
    // The match at 0 uses up xyx, so the one overlapping it at 2 is not found and yx remains.
    replace_all(out, u"xyxyx", u"xyx", u"-");
    EXPECT_EQ(out, u"-yx");
    replace_all(out, out, u"y", u"");
    EXPECT_EQ(out, u"-x");
    // An empty search text matches nothing, so the text is copied as it is.
    replace_all(out, u"abc", u"", u"z");
    EXPECT_EQ(out, u"abc");
}

TEST(StringOps, RemoveCharsAndAppendChar) {
    std::u16string out = u"(555) 123-45";
    remove_chars(out, out, u"() -");
    EXPECT_EQ(out, u"55512345");
    remove_chars(out, u"abc", u"");
    EXPECT_EQ(out, u"abc");
    EXPECT_EQ(append_char(u"ab", u'c'), u"abc");
    EXPECT_EQ(append_char(u"", u'\0'), std::u16string(1, u'\0'));
}

TEST(StringOps, SplitAt) {
    std::u16string before = u"b";
    std::u16string after = u"a";
    // Empty text fails and keeps both outs, while text without a separator succeeds below and goes
    // whole into before.
    EXPECT_FALSE(split_at(u"", u'=', before, after));
    EXPECT_EQ(before, u"b");
    EXPECT_EQ(after, u"a");

    EXPECT_TRUE(split_at(u"a=b=c", u'=', before, after));
    EXPECT_EQ(before, u"a");
    EXPECT_EQ(after, u"b=c");
    EXPECT_TRUE(split_at(u"abc", u'=', before, after));
    EXPECT_EQ(before, u"abc");
    EXPECT_EQ(after, u"");
    EXPECT_TRUE(split_at(u"=x", u'=', before, after));
    EXPECT_EQ(before, u"");
    EXPECT_EQ(after, u"x");
    std::u16string text = u"k=v";
    EXPECT_TRUE(split_at(text, u'=', text, after));
    EXPECT_EQ(text, u"k");
    EXPECT_EQ(after, u"v");
}

TEST(StringOps, BoolNameIsTheLowerCaseWord) {
    EXPECT_EQ(bool_name(true), u"true");
    EXPECT_EQ(bool_name(false), u"false");
}

TEST(StringBuilder, WideBuildersAppendAndChain) {
    std::u16string text = u">";
    text << -12 << u" wide " << std::u16string(u"\u0416") << " narrow\x80" << 0;
    EXPECT_EQ(text, u">-12 wide \u0416 narrow\u20AC0");
}

TEST(StringBuilder, NarrowBuildersAppendAndChain) {
    std::string text = "at ";
    // Going narrow, é has a place in the code page (0xE9) but Ж has none and turns into a question
    // mark.
    text << Point{-3, 40} << ", " << 7 << " " << std::u16string(u"Жé");
    EXPECT_EQ(text, "at -3 40, 7 ?\xE9");
}

} // namespace
