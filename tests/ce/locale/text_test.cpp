/*
 * Checks conversion between UTF-16 and the ANSI and UTF-8 code pages, case mapping and character
 * classes. The helpers to_ansi and from_bytes convert in two calls, the first without a buffer to
 * learn the size and the second to fill it, and check that both counts agree. Tests of
 * terminators, short buffers and error codes call the functions directly. Character classes are
 * compared with those the C library gives for the locale from ce::unicode_locale().
 */
#include "ce/kernel/last_error.h"
#include "ce/locale/char_class.h"
#include "ce/locale/text.h"
#include "ce/locale/unicode_locale.h"

#include <gtest/gtest.h>

#include <cwctype>

#include <clocale>
#include <string>

namespace {

// The length is passed explicitly, so no terminator is counted or written. The size call leaves
// out the default character; a one-byte substitute does not change the size. If both calls fail,
// the result is an empty string, which the caller's comparison has to catch.
std::string to_ansi(std::u16string_view text, DWORD flags = 0, BOOL* used_default = nullptr,
                    const char* default_char = nullptr) {
    const int size = WideCharToMultiByte(CP_ACP, flags, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    const int written =
        WideCharToMultiByte(CP_ACP, flags, text.data(), static_cast<int>(text.size()), out.data(),
                            size, default_char, used_default);
    EXPECT_EQ(written, size);
    return out;
}

std::u16string from_bytes(UINT code_page, std::string_view bytes) {
    const int size =
        MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(size), u'\0');
    EXPECT_EQ(MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                                  out.data(), size),
              size);
    return out;
}

TEST(AnsiCodePage, EveryByteSurvivesTheRoundTrip) {
    // Byte 0 is left out, so byte b stands at index b - 1 in both strings.
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    const std::u16string wide = from_bytes(CP_ACP, bytes);
    ASSERT_EQ(wide.size(), bytes.size());
    // From 0x80 to 0x9F the code page departs from Latin-1, so 0x80 is the euro sign and not
    // U+0080. At 0xE9 byte and unit have the same number again.
    EXPECT_EQ(wide[0x80 - 1], u'\u20AC');
    EXPECT_EQ(wide[0x8A - 1], u'\u0160');
    EXPECT_EQ(wide[0x9F - 1], u'\u0178');
    EXPECT_EQ(wide[0xE9 - 1], u'\u00E9');
    // Starts as TRUE so that the check below passes only if the conversion writes FALSE.
    BOOL used_default = TRUE;
    EXPECT_EQ(to_ansi(wide, 0, &used_default), bytes);
    EXPECT_FALSE(used_default);
}

TEST(AnsiCodePage, UnitsTheCodePageCannotHoldBecomeTheDefaultCharacter) {
    BOOL used_default = FALSE;
    // U+0416 has no byte and becomes "?", the euro sign becomes 0x80, and U+0080 also becomes "?"
    // because its number belongs to the euro sign in this code page.
    EXPECT_EQ(to_ansi(u"A\u0416\u20AC\u0080", 0, &used_default), "A?\x80?");
    EXPECT_TRUE(used_default);
    EXPECT_EQ(to_ansi(u"x\u4E2D", 0, nullptr, "#"), "x#");
}

TEST(AnsiCodePage, CompositeCheckJoinsLetterAndMark) {
    // The letter and its mark join into U+00E9, so both spellings end as the same byte 0xE9.
    EXPECT_EQ(to_ansi(u"e\u0301t\u00E9", WC_COMPOSITECHECK), "\xE9t\xE9");
    EXPECT_EQ(to_ansi(u"S\u030Cy\u0308", WC_COMPOSITECHECK), "\x8A\xFF");
    // Without the flag, or without a precomposed letter, the mark stands alone.
    EXPECT_EQ(to_ansi(u"e\u0301"), "e?");
    EXPECT_EQ(to_ansi(u"q\u0301", WC_COMPOSITECHECK), "q?");
}

TEST(AnsiCodePage, SizesAndErrors) {
    char buffer[4] = {};
    // A length of -1 means the text ends at its terminator, which is converted too: 3 letters and
    // 1 zero fill the buffer exactly.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, buffer, 4, nullptr, nullptr), 4);
    EXPECT_STREQ(buffer, "abc");

    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcde", 5, buffer, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A length of zero is an error, not an empty conversion, and so gives a different code from a
    // short buffer.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", 0, buffer, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Text and buffer would do for an accepted code page, so the refusal comes from 936 itself.
    EXPECT_EQ(WideCharToMultiByte(936, 0, u"abc", 3, buffer, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    char16_t wide[2] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(Utf8CodePage, ConvertsBothWays) {
    // The three letters take 2 bytes each, the space 1 and the emoji 4, which makes 11 bytes, or
    // 12 with the terminator. The emoji is two UTF-16 units that have to be encoded together; each
    // half on its own would take 3 bytes.
    const std::u16string text = u"\u041F\u0440\u0438 \U0001F600";
    const std::string bytes = "\xD0\x9F\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80";
    char out[32] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out, sizeof out, nullptr, nullptr),
              static_cast<int>(bytes.size() + 1));
    EXPECT_EQ(std::string(out), bytes);
    EXPECT_EQ(from_bytes(CP_UTF8, bytes), text);
    // 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD and the conversion still succeeds.
    EXPECT_EQ(from_bytes(CP_UTF8, "a\xFF"), u"a\uFFFD");

    BOOL used_default = FALSE;
    // UTF-8 has no use for a default character, so even asking whether one was used is refused.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 4, nullptr, &used_default), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CaseMapping, LowersAndUppersCyrillicWhateverTheProcessLocale) {
    // A mapping that followed the process locale could leave the Cyrillic letters unchanged under
    // "C".
    std::setlocale(LC_ALL, "C");
    std::u16string text = u"\u041F\u0420\u0418\u0412\u0415\u0422 World \u00C4";
    EXPECT_EQ(CharLowerBuffW(text.data(), static_cast<DWORD>(text.size())), text.size());
    EXPECT_EQ(text, u"\u043F\u0440\u0438\u0432\u0435\u0442 world \u00E4");
    // The count limits the change to the first three units; the rest of the word stays in lower
    // case.
    EXPECT_EQ(CharUpperBuffW(text.data(), 3), 3u);
    EXPECT_EQ(text, u"\u041F\u0420\u0418\u0432\u0435\u0442 world \u00E4");
    // Units without a single-unit mapping stay as they are.
    std::u16string sharp = u"\u00DF\xD83D";
    // The capital form of U+00DF is the two letters SS, and 0xD83D is only half of a surrogate
    // pair, so neither has a result that fits in one unit.
    CharUpperBuffW(sharp.data(), 2);
    EXPECT_EQ(sharp, u"\u00DF\xD83D");
}

// ASCII units are classed without the Unicode locale; their classes are the locale's, but for
// digits, which are only '0'-'9' in every script.
TEST(CharClass, AsciiUnitsHaveTheUnicodeLocalesClasses) {
    const locale_t locale = ce::unicode_locale();
    struct Class {
        WORD bit;
        int (*in)(wint_t, locale_t);
    };
    // Pairs each class bit with the C function that has to agree with it. Digits are missing here
    // because they are checked against a plain range below.
    const Class classes[] = {{C1_UPPER, iswupper_l},   {C1_LOWER, iswlower_l},
                             {C1_SPACE, iswspace_l},   {C1_PUNCT, iswpunct_l},
                             {C1_CNTRL, iswcntrl_l},   {C1_BLANK, iswblank_l},
                             {C1_XDIGIT, iswxdigit_l}, {C1_ALPHA, iswalpha_l}};
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        SCOPED_TRACE(static_cast<int>(unit));
        for (const Class& c : classes) {
            // The C functions return any nonzero value for a match, so the result is reduced to
            // true or false before comparing.
            EXPECT_EQ(ce::is_char_in_class(unit, c.bit), c.in(unit, locale) != 0) << c.bit;
        }
        EXPECT_EQ(ce::is_char_in_class(unit, C1_DIGIT), unit >= u'0' && unit <= u'9');
    }
}

TEST(CharClass, SpaceAndDigitClasses) {
    for (const char16_t unit : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', u'\u2003', u'\u3000'}) {
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_TRUE(ce::is_char_in_class(unit, C1_SPACE));
        EXPECT_FALSE(ce::is_char_in_class(unit, C1_DIGIT));
    }
    for (const char16_t unit : {u'0', u'5', u'9'}) {
        EXPECT_TRUE(ce::is_char_in_class(unit, C1_DIGIT));
        EXPECT_FALSE(ce::is_char_in_class(unit, C1_SPACE));
    }
    // Digits of other scripts are not digits here: a digit's value is always unit - '0'.
    for (const char16_t unit : {u'a', u'/', u':', u'\u0660', u'\uFF10', u'\0', u'\xD800'}) {
        SCOPED_TRACE(static_cast<int>(unit));
        // "/" and ":" stand right below "0" and right above "9", so a range that is off by one at
        // either end would show up here.
        EXPECT_FALSE(ce::is_char_in_class(unit, C1_SPACE | C1_DIGIT));
    }
    EXPECT_TRUE(ce::is_char_in_class(u'\u0416', C1_UPPER | C1_ALPHA));
    EXPECT_FALSE(ce::is_char_in_class(u'\u0416', C1_LOWER));
}

} // namespace
