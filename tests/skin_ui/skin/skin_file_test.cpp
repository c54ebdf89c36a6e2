/*
 * Checks the two functions that work on raw skin bytes: the ordering of a key against a stored
 * name, and the test of a whole file's format.
 */
#include "skin_ui/skin/skin_file.h"

#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lays a name out low byte first and ends it with a zero unit: "Z" becomes 5A 00 00 00. The
// comparison gets a bare pointer, so this terminator is its sole sign of the end.
std::vector<unsigned char> text_bytes(const std::u16string& text) {
    std::vector<unsigned char> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Keeps the sign alone, so the tests do not depend on the size of the result.
int order(const std::u16string& key, const std::u16string& name) {
    const std::vector<unsigned char> bytes = text_bytes(name);
    const int result = skin_file::compare_name(key, bytes.data());
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

TEST(SkinFile, NamesCompareUnitByUnitWithAPrefixFirst) {
    EXPECT_EQ(order(u"Form", u"Form"), 0);
    EXPECT_EQ(order(u"", u""), 0);
    EXPECT_EQ(order(u"Form", u"FormMain"), -1);
    EXPECT_EQ(order(u"FormMain", u"Form"), 1);
    EXPECT_EQ(order(u"", u"a"), -1);
    EXPECT_EQ(order(u"a", u""), 1);
    EXPECT_EQ(order(u"Z", u"a"), -1);
    EXPECT_EQ(order(u"a", u"Z"), 1);
    // Units compare as unsigned numbers.
    EXPECT_EQ(order(u"z", u"\u00E9"), -1);
    // As signed 16-bit numbers FFFF would be -1 and sort before 7FFF.
    EXPECT_EQ(order(u"\uFFFF", u"\u7FFF"), 1);
    // A key holding a NUL unit is not a name that ends there.
    EXPECT_EQ(order(std::u16string(u"ab\0", 3), u"ab"), 1);
}

TEST(SkinFile, CheckTakesTheFormatAsItStands) {
    const std::vector<unsigned char> empty = test::SkinFileBuilder().build();
    EXPECT_TRUE(skin_file::check(empty.data(), empty.size()));
    // Even a skin without elements is refused when its last byte is missing.
    EXPECT_FALSE(skin_file::check(empty.data(), empty.size() - 1));
    // Tables may overlap the record's own header: the format asks only for bounds in the file.
    test::SkinFileLayout layout;
    std::vector<unsigned char> bytes =
        test::SkinFileBuilder().element(u"A", test::SkinElementSource()).build(&layout);
    const std::uint32_t record = layout.nodes.at(u"A") + 12;
    // Zeroes seven 16-bit fields, the 14 bytes from record on, and the file must still pass.
    for (int i = 0; i < 7; ++i) {
        test::put_u16(bytes, record + 2 * i, 0);
    }
    EXPECT_TRUE(skin_file::check(bytes.data(), bytes.size()));
}

} // namespace
