/*
 * Checks how language text becomes pairs of key and text, and how a table answers from them. The
 * parameterised cases hand UTF-16 text straight to parse_language_text, so the line rules are
 * tested without a file. The LanguageTable tests write bytes to a scratch device and go through
 * load, which adds the decoding and the replacement of earlier pairs. Files are written by host
 * path and loaded by device path, so the ScratchDevice has to exist before the first write and
 * last through the loads.
 */
#include "skin_ui/skin/language_table.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Texts = LanguageTable::Texts;

struct LineCase {
    // Printed on failure and also used as the end of the test's name, so it has to be unique among
    // the cases and hold only letters, digits and underscores.
    const char* what;
    std::u16string text;
    // The whole result, so a pair too many fails a case as much as a missing one.
    Texts expected;
};

// GoogleTest finds this by the argument's type and prints the case's name; otherwise it would dump
// the struct's bytes.
void PrintTo(const LineCase& line, std::ostream* out) {
    *out << line.what;
}

class LanguageLines : public testing::TestWithParam<LineCase> {};

TEST_P(LanguageLines, GiveTheirPairs) {
    Texts texts;
    parse_language_text(texts, GetParam().text);
    EXPECT_EQ(texts, GetParam().expected);
}

// The key ends at the first equals sign or blank after it. An equals sign takes only itself away,
// so "key= word" leaves " word"; a blank takes the whole run of blanks, so "key = word" leaves "=
// word".
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageLines,
    testing::Values(
        LineCase{"equals", u"Menu=Main menu", {{u"Menu", u"Main menu"}}},
        LineCase{"blank", u"Menu Main menu", {{u"Menu", u"Main menu"}}},
        LineCase{"several_blanks_and_tabs", u"Menu \t  Main menu", {{u"Menu", u"Main menu"}}},
        LineCase{"leading_blanks", u"  \tMenu=Main", {{u"Menu", u"Main"}}},
        LineCase{"blank_then_equals_keeps_the_equals", u"key = word", {{u"key", u"= word"}}},
        LineCase{"equals_then_blank_keeps_the_blank", u"key= word", {{u"key", u" word"}}},
        LineCase{"further_equals_belong_to_the_text", u"a=b=c", {{u"a", u"b=c"}}},
        LineCase{"trailing_blanks_stay", u"a=b  \t", {{u"a", u"b  \t"}}},
        LineCase{"equals_at_line_end", u"a=\nb=2", {{u"a", u""}, {u"b", u"2"}}},
        LineCase{"key_alone_on_last_line", u"b=2\nalone", {{u"alone", u""}, {u"b", u"2"}}},
        LineCase{"key_then_blanks_only", u"a   \nb=2", {{u"a", u""}, {u"b", u"2"}}},
        LineCase{"key_alone_before_a_line_end", u"a\r\nb=2", {{u"a", u""}, {u"b", u"2"}}},
        LineCase{"empty_key_skipped", u"=orphan\nb=2", {{u"b", u"2"}}},
        LineCase{"last_duplicate_wins", u"a=1\nb=2\na=3", {{u"a", u"3"}, {u"b", u"2"}}},
        LineCase{"empty_lines", u"\n\r\n\r\na=1\n\n", {{u"a", u"1"}}},
        LineCase{"empty_text", u"", {}}, LineCase{"blank_text", u" \t\r\n ", {}},
        LineCase{"crlf", u"a=1\r\nb=2\r\n", {{u"a", u"1"}, {u"b", u"2"}}},
        LineCase{"lf", u"a=1\nb=2\n", {{u"a", u"1"}, {u"b", u"2"}}},
        LineCase{"cr", u"a=1\rb=2\r", {{u"a", u"1"}, {u"b", u"2"}}},
        LineCase{"key_case_kept", u"menu=x\nMenu=y", {{u"Menu", u"y"}, {u"menu", u"x"}}},
        LineCase{"wide_text",
                 u"\u0421=\u0441\u043a\u0438\u043d",
                 {{u"\u0421", u"\u0441\u043a\u0438\u043d"}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.what); });

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps line ends and UTF-16 bytes exactly as given. The stream closes when the
    // function returns, so a load that follows finds the whole file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// UTF-16 LE with its mark.
std::string utf16_file(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // The low byte goes first: U+041E is written as 1E 04.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST(LanguageTable, ReadsUtf16WithItsMark) {
    test::ScratchDevice device;
    write_file(device.host("Program Files/Hearthpane/russian.lng"),
               utf16_file(u"Cancel=\u041e\u0442\u043c\u0435\u043d\u0430\r\nExit "
                          u"\u0412\u044b\u0445\u043e\u0434\r\n"));
    LanguageTable table;
    // %app_path% leads to the folder the file was just written to, and path() below gives the name
    // back unexpanded.
    ASSERT_TRUE(table.load(u"%app_path%/russian.lng"));
    EXPECT_EQ(table.translate(u"Cancel"), u"\u041e\u0442\u043c\u0435\u043d\u0430");
    EXPECT_EQ(table.translate(u"Exit"), u"\u0412\u044b\u0445\u043e\u0434");
    EXPECT_EQ(table.path(), u"%app_path%/russian.lng");
}

TEST(LanguageTable, WidensEightBitTextByteToUnit) {
    test::ScratchDevice device;
    // "é" in UTF-8 is C3 A9: two units, not one decoded letter. E9 alone is one unit U+00E9.
    write_file(device.host("Program Files/Hearthpane/eight.lng"), "a=caf\xC3\xA9\nb=\xE9\n");
    LanguageTable table;
    // Without a mark at its start the file is taken as eight-bit text.
    ASSERT_TRUE(table.load(u"\\Program Files\\Hearthpane\\eight.lng"));
    EXPECT_EQ(table.translate(u"a"), u"caf\u00C3\u00A9");
    EXPECT_EQ(table.translate(u"b"), u"\u00E9");
}

TEST(LanguageTable, TranslateFallsBackToTheKeyOrTheDefault) {
    test::ScratchDevice device;
    write_file(device.host("Program Files/Hearthpane/english.lng"), "Menu=Main menu\nEmpty=\n");
    LanguageTable table;
    // Before a load there are no pairs, so even a key of the later file comes back as itself.
    EXPECT_EQ(table.translate(u"Menu"), u"Menu");
    ASSERT_TRUE(table.load(u"\\Program Files\\Hearthpane\\english.lng"));
    EXPECT_EQ(table.translate(u"Menu"), u"Main menu");
    EXPECT_EQ(table.translate(u"Missing"), u"Missing");
    // A given default replaces the key as the answer, and an empty one counts as given.
    EXPECT_EQ(table.translate(u"Missing", u"fallback"), u"fallback");
    EXPECT_EQ(table.translate(u"Missing", u""), u"");
    // A present but empty text is the text, not the fallback.
    EXPECT_EQ(table.translate(u"Empty"), u"");
    EXPECT_EQ(table.translate(u"Empty", u"fallback"), u"");
}

TEST(LanguageTable, ALoadReplacesAllPairsAndAFailedOneKeepsThem) {
    test::ScratchDevice device;
    write_file(device.host("Program Files/Hearthpane/one.lng"), "a=1\nb=2\n");
    write_file(device.host("Program Files/Hearthpane/two.lng"), "b=20\n");
    write_file(device.host("Program Files/Hearthpane/blank.lng"), "");
    LanguageTable table;
    ASSERT_TRUE(table.load(u"\\Program Files\\Hearthpane\\one.lng"));
    ASSERT_TRUE(table.load(u"\\Program Files\\Hearthpane\\two.lng"));
    // Merging would have left a=1 from the first file beside b=20.
    EXPECT_EQ(table.texts(), (Texts{{u"b", u"20"}}));

    // The failed load must change neither the pairs nor the path, so the two always belong
    // together.
    EXPECT_FALSE(table.load(u"\\Program Files\\Hearthpane\\missing.lng"));
    EXPECT_EQ(table.texts(), (Texts{{u"b", u"20"}}));
    EXPECT_EQ(table.path(), u"\\Program Files\\Hearthpane\\two.lng");

    // An empty file is a language without texts.
    ASSERT_TRUE(table.load(u"\\Program Files\\Hearthpane\\blank.lng"));
    EXPECT_TRUE(table.texts().empty());
    EXPECT_EQ(table.path(), u"\\Program Files\\Hearthpane\\blank.lng");
}

// The language files that ship with the programs.
std::filesystem::path shipped(const char* name) {
    // HP_SOURCE_DIR has to be supplied by the build; the files are taken from its lang folder and
    // not from the device.
    return std::filesystem::path(HP_SOURCE_DIR) / "lang" / name;
}

TEST(LanguageTable, ShippedLanguagesHaveTheSameKeysAndRealTexts) {
    test::ScratchDevice device;
    for (const char* name : {"english.lng", "russian.lng"}) {
        // This form of copy_file throws when a file is missing, which fails the test before any
        // load.
        std::filesystem::copy_file(shipped(name),
                                   device.host(std::string("Program Files/Hearthpane/") + name));
    }
    LanguageTable english;
    LanguageTable russian;
    ASSERT_TRUE(english.load(u"%app_path%/english.lng"));
    ASSERT_TRUE(russian.load(u"%app_path%/russian.lng"));
    std::vector<std::u16string> english_keys;
    std::vector<std::u16string> russian_keys;
    for (const auto& [key, text] : english.texts()) {
        english_keys.push_back(key);
        EXPECT_FALSE(text.empty()) << "english";
    }
    for (const auto& [key, text] : russian.texts()) {
        russian_keys.push_back(key);
        EXPECT_FALSE(text.empty()) << "russian";
    }
    // Comparing the lists as they stand relies on both tables being walked in the same order. A
    // key added to one language has to be added to the other as well.
    EXPECT_EQ(english_keys, russian_keys);
    // Two equal lists could lack the same key or both be empty, so some names are looked up
    // directly. Counting is needed here, since translate would answer a missing key with the key
    // itself.
    for (const char16_t* key :
         {u"SLIDE_TO_UNLOCK", u"FIRST_DRAG_TEXT", u"GESTURE_TITLE", u"GESTURE_TEXT_0",
          u"GESTURE_TEXT_1", u"GESTURE_TEXT_2_1", u"GESTURE_TEXT_2_2", u"NoSkins", u"NoService",
          u"PlusMenu", u"DAY_OF_WEEK_0", u"DAY_OF_WEEK_6", u"Mobile", u"Cancel"}) {
        EXPECT_EQ(english.texts().count(key), 1u);
    }
    // Text and key are equal here, so this line can't tell a hit from a fallback; the count above
    // does.
    EXPECT_EQ(english.translate(u"Cancel"), u"Cancel");
    // The Russian file is UTF-16: its texts are Cyrillic, not bytes widened.
    EXPECT_EQ(russian.translate(u"Cancel"), u"\u041e\u0442\u043c\u0435\u043d\u0430");
}

} // namespace
