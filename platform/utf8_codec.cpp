/*
 * Converts between UTF-16 strings and UTF-8 bytes and writes single code points in up to six
 * bytes. to_utf8 walks the text twice, first to size the buffer and then to fill it, so both loops
 * must choose the same length for each unit. from_utf8 reserves one unit per input byte, decodes
 * until the end or the first malformed sequence, and trims the result.
 */
#include "platform/utf8_codec.h"

#include <cstring>

namespace {

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// True when the eight bytes at `bytes` are all ASCII.
bool ascii_word(const unsigned char* bytes) {
    // memcpy allows an unaligned address. Byte order does not matter, as the mask tests the top
    // bit of each byte.
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

} // namespace

// A form of n bytes, from 2 to 6, carries 5n + 1 bits: two bytes hold 11 bits (below 0x800), three
// hold 16 (below 0x10000).
int utf8_length(std::uint32_t c) {
    if (c < 0x80) {
        return 1;
    }
    if (c < 0x800) {
        return 2;
    }
    if (c < 0x10000) {
        return 3;
    }
    if (c < 0x200000) {
        return 4;
    }
    if (c < 0x4000000) {
        return 5;
    }
    if (c < 0x80000000) {
        return 6;
    }
    return 0;
}

// Surrogates and values above 0x10FFFF are written as well, although from_utf8 stops at the
// latter. A length of 0 writes nothing.
int utf8_encode(std::uint32_t c, unsigned char* out) {
    const int length = utf8_length(c);
    if (length <= 1) {
        if (length == 1) {
            out[0] = static_cast<unsigned char>(c);
        }
        return length;
    }
    // The lead byte holds `length` one bits, a zero and the highest bits of the value.
    for (int i = length - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    // For a length of 3 the shift gives 0x1FE0, which the cast cuts to E0. With 0x20AC the loop
    // has written AC and 82 and left c at 2, so the lead byte is E2.
    out[0] = static_cast<unsigned char>((0xFF00u >> length) | c);
    return length;
}

ByteBuffer to_utf8(const std::u16string& text) {
    const std::size_t size = text.size();
    // Every unit takes 1, 2 or 3 bytes; a pair takes 4, two less than its units alone.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = text[i];
        // Each comparison counts as 0 or 1: 0x41 gives 1 byte, 0xE9 gives 2 and 0x20AC gives 3.
        bytes += 1 + (unit >= 0x80) + (unit >= 0x800);
        if (is_high_surrogate(unit) && i + 1 < size && is_low_surrogate(text[i + 1])) {
            // The high surrogate has already counted as 3, so one more makes 4, and the low one is
            // skipped.
            bytes += 4 - 3;
            ++i;
        }
    }
    ByteBuffer out(static_cast<int>(bytes));
    unsigned char* at = out.mutable_data();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t unit = text[i];
        if (unit < 0x80) {
            *at++ = static_cast<unsigned char>(unit);
        } else if (unit < 0x800) {
            at[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
            at[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            at += 2;
        } else if (is_high_surrogate(static_cast<char16_t>(unit)) && i + 1 < size &&
                   is_low_surrogate(text[i + 1])) {
            // Each half gives ten bits: D83D DE00 is 0x10000 + 0xF400 + 0x200 = 0x1F600, written
            // as F0 9F 98 80.
            const std::uint32_t c = 0x10000 + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
            at[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
            at[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            at[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            at[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            at += 4;
            ++i;
        } else {
            // A surrogate without its partner comes here too: D800 becomes ED A0 80.
            at[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
            at[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
            at[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
            at += 3;
        }
    }
    return out;
}

std::u16string from_utf8(const unsigned char* bytes, int length) {
    std::u16string out;
    if (bytes == nullptr || length <= 0) {
        return out;
    }
    const std::size_t size = static_cast<std::size_t>(length);
    out.resize(size); // never more units than bytes
    char16_t* to = out.data();
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII are copied eight bytes at a time; the size test keeps the load inside the
        // input.
        if (i + 8 <= size && ascii_word(bytes + i)) {
            for (int j = 0; j < 8; ++j) {
                *to++ = bytes[i + j];
            }
            i += 8;
            continue;
        }
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            *to++ = static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        int extra;
        std::uint32_t c;
        // The least value that needs this many bytes; anything below it is overlong. E0 82 A9
        // decodes to 0xA9, which is less than 0x800, and ends the decoding.
        std::uint32_t smallest;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, smallest = 0x10000;
        } else {
            break; // a continuation byte, a five- or six-byte form, FE or FF
        }
        // size - i counts the lead byte too, so it must be greater than extra, or the loop below
        // would read past the input.
        if (size - i <= static_cast<std::size_t>(extra)) {
            break;
        }
        bool continued = true;
        for (int j = 1; j <= extra; ++j) {
            const unsigned next = bytes[i + j];
            continued &= (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!continued || c < smallest || c > 0x10FFFF) {
            break;
        }
        if (c >= 0x10000) {
            // Twenty bits remain, ten for each half: 0x1F600 leaves 0xF600, which gives D83D and
            // DE00.
            c -= 0x10000;
            *to++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *to++ = static_cast<char16_t>(c);
        }
        i += extra + 1;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}
