/*
 * Checks the defaults each constructor gives and how parsing a skin's font text fills a
 * description, including what a text that breaks off leaves behind.
 */
#include "skin_ui/text/font_description.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FontDescription, ConstructorsGiveTheNamedAndTheSkinDefaults) {
    const FontDescription named(u"Tahoma", 10, 1);
    EXPECT_EQ(named.size, 10);
    EXPECT_EQ(named.scale, 1);
    EXPECT_EQ(named.face, u"Tahoma");
    const FontDescription skin(2);
    EXPECT_EQ(skin.size, 12);
    EXPECT_EQ(skin.scale, 2);
    EXPECT_EQ(skin.face, u"Tahoma");
    for (const FontDescription& d : {named, skin}) {
        EXPECT_EQ(d.bold + d.italic + d.underline, 0);
    }
}

TEST(FontDescription, TheSkinTextFormFillsWhatItHolds) {
    // Parsing stores each number as it goes: "11 1" has set size and bold when it fails, and the
    // rest stays. A size that cannot be read becomes 0. A flag of 2 is stored as 1. The face is
    // what follows the fourth number, without leading blanks but with trailing ones, and may be
    // empty.
    struct Case {
        std::u16string text;
        bool result;
        std::int32_t size;
        std::uint8_t bold;
        std::uint8_t italic;
        std::uint8_t underline;
        std::u16string face;
    };
    // Each parse starts from size 99, bold 0, italic 1, underline 1 and face "Kept", so that
    // fields left alone show.
    const Case cases[] = {
        {u"11 1 0 1 Segoe Condensed", true, 11, 1, 0, 1, u"Segoe Condensed"},
        {u"11 1", false, 11, 1, 1, 1, u"Kept"},
        {u"Bold 12", false, 0, 0, 1, 1, u"Kept"},
        {u"", false, 0, 0, 1, 1, u"Kept"},
        {u"  -3 +2 0 7", true, -3, 1, 0, 1, u""},
        {u"12 0 0 0    Tahoma Bold  ", true, 12, 0, 0, 0, u"Tahoma Bold  "},
        {u"12 0 0 0Tahoma", true, 12, 0, 0, 0, u"Tahoma"},
        {u"14 x 1 1 Face", false, 14, 0, 1, 1, u"Kept"},
    };
    for (const Case& c : cases) {
        FontDescription d(u"Kept", 99, 1);
        // Set to 1 so that a parsed 0 can be told from a field never reached.
        d.italic = 1;
        d.underline = 1;
        EXPECT_EQ(parse_font_description(d, c.text.data(), c.text.data() + c.text.size()), c.result)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(d.size, c.size);
        EXPECT_EQ(d.bold, c.bold);
        EXPECT_EQ(d.italic, c.italic);
        EXPECT_EQ(d.underline, c.underline);
        EXPECT_EQ(d.face, c.face);
        // The text holds no scale, so parsing must leave it.
        EXPECT_EQ(d.scale, 1);
    }
}

} // namespace
