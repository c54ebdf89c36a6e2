/*
 * Checks the text and digest codecs against fixed pairs of input and output, mostly in both
 * directions. Small helpers turn string literals into byte buffers and back, so the tables can
 * hold ordinary strings. Besides correct values, the tests fix what remains after bad input:
 * base-N and UTF-8 keep what was read before the fault, while Base64 only has to refuse. MD5 is
 * also fed in pieces, as its object carries state from one update to the next.
 */
#include "platform/base64.h"
#include "platform/base_n.h"
#include "platform/md5.h"
#include "platform/registry.h"
#include "platform/utf8_codec.h"
#include "tests/support/device_log.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The length comes from the view and not from a terminator, so a zero byte inside the text would
// be kept.
ByteBuffer bytes(std::string_view text) {
    return ByteBuffer(static_cast<int>(text.size()), text.data());
}

std::string text_of(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length());
}

std::u16string decoded(std::string_view utf8) {
    return from_utf8(reinterpret_cast<const unsigned char*>(utf8.data()),
                     static_cast<int>(utf8.size()));
}

constexpr char16_t hex[] = u"0123456789abcdef";

// Each case is written and read back. "f" is 01100110: 01100 gives M, and 110 padded to 11000
// gives Y. Reading those ten bits yields one byte and drops the two padding bits.
TEST(BaseN, WritesKBitsPerCharacterMostSignificantFirst) {
    struct Case {
        std::string bytes;
        std::u16string alphabet;
        std::u16string text;
    };
    const std::u16string base32 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    for (const Case& c : std::vector<Case>{
             {"\x01\xAB\xFF", hex, u"01abff"},
             {"", hex, u""},
             {"hello", base32, u"NBSWY3DP"}, // 5 bytes, 8 characters
             {"f", base32, u"MY"},           // the second character zero-padded
             // A 3-character alphabet uses its first two: one bit per character.
             {"\xA5", u"01x", u"10100101"},
         }) {
        EXPECT_EQ(to_base_n(bytes(c.bytes), c.alphabet), c.text);
        ByteBuffer back;
        EXPECT_TRUE(from_base_n(back, c.text, c.alphabet));
        EXPECT_EQ(text_of(back), c.bytes);
    }
}

TEST(BaseN, ReadingDropsLeftOverBitsAndStopsAtForeignCharacters) {
    ByteBuffer out;
    // Three hex digits are twelve bits: "ab" makes the byte 0xAB and the four bits of "c" are
    // dropped, which is no failure.
    EXPECT_TRUE(from_base_n(out, u"abc", hex));
    EXPECT_EQ(text_of(out), "\xAB");

    EXPECT_FALSE(from_base_n(out, u"ab!d", hex));
    // The length is that of the whole text, four characters of four bits, although reading stopped
    // at "!". Only the first byte was completed by then, so only that one is checked.
    ASSERT_EQ(out.length(), 2);
    EXPECT_EQ(out.data()[0], 0xAB);
}

TEST(BaseN, AlphabetOfFewerThanTwoCharactersEndsTheProcess) {
    test::ScratchDevice device;
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    // EXPECT_EXIT runs the call in a child process, so the test itself goes on. The exit code is
    // 0, as for an ordinary end, and the log line checked next is what names the reason.
    EXPECT_EXIT(to_base_n(bytes("x"), u"0"), testing::ExitedWithCode(0), "");
    EXPECT_NE(test::log_text(device, "platform_tests")
                  .find("Gluck: Alphabet size is too small @ to_base_n\n"),
              std::string::npos);
    ByteBuffer out;
    EXPECT_EXIT(from_base_n(out, u"0", u""), testing::ExitedWithCode(0), "");
}

TEST(Utf8, CodePointFormsHaveOneToSixBytes) {
    struct Case {
        std::uint32_t code_point;
        std::string form;
    };
    // 0x200000 is the first value that needs five bytes and 0x7FFFFFFF the last that fits in six.
    // Above that there is no form, and the length is 0.
    for (const Case& c : std::vector<Case>{{0x41, "A"},
                                           {0xE9, "\xC3\xA9"},
                                           {0x20AC, "\xE2\x82\xAC"},
                                           {0x1F600, "\xF0\x9F\x98\x80"},
                                           {0x200000, "\xF8\x88\x80\x80\x80"},
                                           {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
                                           {0x80000000, ""}}) {
        unsigned char out[6] = {};
        const int length = utf8_encode(c.code_point, out);
        // Both functions must agree, so that a caller can size its output with utf8_length before
        // encoding.
        EXPECT_EQ(length, utf8_length(c.code_point));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.form) << c.code_point;
    }
}

TEST(Utf8, WideStringsRoundTrip) {
    struct Case {
        std::u16string text;
        std::string utf8;
    };
    // The "b" after the four-byte sequence is a literal of its own, because a hex escape would
    // otherwise take it as a further digit.
    for (const Case& c : std::vector<Case>{
             {u"", ""},
             {u"plain ascii text, long enough for whole words",
              "plain ascii text, long enough for whole words"},
             {u"\u00E9", "\xC3\xA9"},
             // A surrogate pair is one four-byte sequence.
             {u"a\U0001F600b", "a\xF0\x9F\x98\x80"
                               "b"},
             // A surrogate alone is encoded by itself, and read back the same.
             {u"\xD800x", "\xED\xA0\x80x"},
             {u"\xDC00", "\xED\xB0\x80"},
         }) {
        EXPECT_EQ(text_of(to_utf8(c.text)), c.utf8);
        EXPECT_EQ(decoded(c.utf8), c.text);
    }
}

// A malformed sequence ends the result, and good text behind it is not picked up again: "abc", a
// stray 0x80 and "def" give only "abc". There is no error value, so a caller sees the fault only
// as a shorter text.
TEST(Utf8, DecodingStopsAtTheFirstMalformedSequence) {
    struct Case {
        std::string utf8;
        std::u16string text;
    };
    // An overlong form spells a character in more bytes than it needs. C0 AF carries the bits of
    // 0x2F, the slash, and accepting it would give one character two spellings. F4 90 80 80 would
    // be 0x110000, one past the last code point.
    for (const Case& c : std::vector<Case>{
             {"abc\x80", u"abc"},
             {"abc\x80"
              "def",
              u"abc"},
             {"ok\xC3", u"ok"},               // cut short
             {"ok\xC3(", u"ok"},              // not a continuation byte
             {"..\xC0\xAF", u".."},           // an overlong '/'
             {"x\xE0\x80\xAF", u"x"},         // overlong in three bytes
             {"x\xF0\x80\x80\xAF", u"x"},     // overlong in four bytes
             {"x\xF4\x90\x80\x80", u"x"},     // beyond U+10FFFF
             {"x\xF8\x88\x80\x80\x80", u"x"}, // five-byte forms are not UTF-16
             {"x\xFE", u"x"},
             {"12345678\xFF", u"12345678"},
         }) {
        EXPECT_EQ(decoded(c.utf8), c.text) << c.utf8;
    }
    // The form the conversion wrote for pairs before: two three-byte surrogates read as the pair.
    EXPECT_EQ(decoded("\xED\xA0\xBD\xED\xB8\x80"), u"\U0001F600");
}

std::string hex_md5(std::string_view message) {
    Md5 md5;
    md5.update(message.data(), static_cast<std::uint32_t>(message.size()));
    md5.finish();
    return md5.hex_digest();
}

TEST(Md5, GivesTheDigestsOfTheReferenceSuite) {
    struct Case {
        std::string message;
        std::string digest;
    };
    // The 62-character message does not fit in one block with its padding: 62 bytes, one marker
    // byte and eight length bytes make 71, more than 64. The 80-digit one fills a block before
    // finish() is called.
    for (const Case& c : std::vector<Case>{
             {"", "d41d8cd98f00b204e9800998ecf8427e"},
             {"a", "0cc175b9c0f1b6a831c399e269772661"},
             {"abc", "900150983cd24fb0d6963f7d28e17f72"},
             {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
             {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
             {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
              "d174ab98d277d9f5a5611c2c9f419d9f"},
             {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
              "0",
              "57edf4a22be3c955ac49da2e2107b67a"},
         }) {
        EXPECT_EQ(hex_md5(c.message), c.digest) << c.message;
    }
}

TEST(Md5, PiecesGiveTheDigestOfTheWholeAndLaterUpdatesChangeNothing) {
    const std::string message(1000, 'q');
    // Pieces that end on, before and after the 64-byte blocks.
    for (std::uint32_t piece : {1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
        Md5 md5;
        for (std::uint32_t at = 0; at < message.size(); at += piece) {
            // The last piece is cut to what is left: with pieces of 999, the second update gets
            // one byte.
            md5.update(message.data() + at, std::min<std::uint32_t>(piece, message.size() - at));
        }
        md5.finish();
        EXPECT_EQ(std::string(md5.hex_digest()), hex_md5(message)) << piece;
        unsigned char digest[16];
        // The digest is copied out, so that the comparison below does not read both sides through
        // digest().
        std::memcpy(digest, md5.digest(), 16);
        // A finished object ignores further input until init() is called.
        md5.update("more", 4);
        md5.finish();
        EXPECT_EQ(std::string(md5.hex_digest()), hex_md5(message));
        EXPECT_EQ(std::memcmp(digest, md5.digest(), 16), 0);
    }
    Md5 md5;
    md5.update("abc", 3);
    md5.finish();
    // init() makes the object usable again and forgets "abc": the digest is that of the empty
    // message.
    md5.init();
    md5.finish();
    EXPECT_EQ(std::string(md5.hex_digest()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Base64, EncodesInTheUrlSafeAlphabetAndReadsBoth) {
    // FB FF splits into 111110, 111111 and 1111 padded to 111100, which are 62, 63 and 60: "-",
    // "_" and "8". One "=" completes the group of four.
    EXPECT_EQ(base64_encode("\xFB\xFF", 2), "-_8=");
    EXPECT_EQ(base64_encode("abc", 0), "");
    EXPECT_EQ(base64_encode("abc", -1), "");
    EXPECT_EQ(base64_encode("foobar", 6), "Zm9vYmFy");
    EXPECT_EQ(base64_encode("fooba", 5), "Zm9vYmE=");
    EXPECT_EQ(base64_encode("foob", 4), "Zm9vYg==");
    // The two alphabets differ only in the characters for 62 and 63, and even a text that mixes
    // them is read.
    for (const std::string spelling : {"-_8=", "+/8=", "-/8=", "+_8="}) {
        ByteBuffer out;
        EXPECT_TRUE(base64_decode(out, spelling));
        EXPECT_EQ(text_of(out), "\xFB\xFF");
    }
}

TEST(Base64, EveryLengthUpTo64RoundTripsInBothAlphabets) {
    for (int length = 0; length <= 64; ++length) {
        std::string data;
        for (int k = 0; k < length; ++k) {
            data += static_cast<char>(0xF8 + k * 37); // bytes that need "-" and "_" often
        }
        const std::string encoded = base64_encode(data.data(), length);
        // Every started group of three bytes costs four characters: 4 bytes give 4 * (6 / 3) = 8.
        EXPECT_EQ(encoded.size(), 4 * static_cast<std::size_t>((length + 2) / 3));
        std::string standard = encoded;
        for (char& c : standard) {
            c = c == '-' ? '+' : c == '_' ? '/' : c;
        }
        for (const std::string& text : {encoded, standard}) {
            ByteBuffer out;
            ASSERT_TRUE(base64_decode(out, text)) << length;
            EXPECT_EQ(text_of(out), data) << length;
        }
    }
}

TEST(Base64, RefusesMalformedTexts) {
    // The texts fail for different reasons: "abc" is no multiple of four, "ab=c" and "Zg=a" go on
    // after the padding, "Z===" has six bits and so not even one byte, and "Zm9*" and "Zm 9" hold
    // characters of neither alphabet.
    for (const std::string text :
         {"abc", "ab=c", "Zm9v=mFy", "=Zg=", "Z===", "Zm9*", "Zg=a", "Zm 9"}) {
        ByteBuffer out;
        EXPECT_FALSE(base64_decode(out, text)) << text;
    }
    // The buffer starts with three bytes, so a length of 0 proves that decoding an empty text
    // replaces the old content.
    ByteBuffer out(3);
    EXPECT_TRUE(base64_decode(out, ""));
    EXPECT_EQ(out.length(), 0);
}

} // namespace
