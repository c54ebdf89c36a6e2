/*
 * Regroups bits through a small accumulator: encoding shifts bytes in and takes k-bit indices off
 * the top, decoding shifts indices in and takes bytes off the top. Both directions derive k from
 * the alphabet, so a round trip needs the same alphabet on both sides.
 */
#include "platform/base_n.h"

#include "platform/fatal_error.h"

#include <cstdint>

namespace {

// The number of bits per character: floor(log2(size)).
int bits_per_character(const std::u16string& alphabet) {
    if (alphabet.size() < 2) {
        fatal_error(u"to_base_n", u"Alphabet size is too small");
    }
    // Counts the halvings down to 1: 32 characters give 5, and so do 40.
    int k = 0;
    for (std::size_t size = alphabet.size(); size > 1; size /= 2) {
        ++k;
    }
    return k;
}

} // namespace

std::u16string to_base_n(const ByteBuffer& bytes, const std::u16string& alphabet) {
    const int k = bits_per_character(alphabet);
    const unsigned mask = (1u << k) - 1;
    std::u16string out;
    // Rounds up for the partial last character: 2 bytes at 5 bits need (16 + 4) / 5 = 4.
    out.reserve((8 * static_cast<std::size_t>(bytes.length()) + k - 1) / k);
    std::uint32_t bits = 0;
    int count = 0;
    const unsigned char* data = bytes.data();
    for (int i = 0; i < bytes.length(); ++i) {
        bits = (bits << 8) | data[i];
        count += 8;
        while (count >= k) {
            count -= k;
            out += alphabet[(bits >> count) & mask];
        }
    }
    // For the byte 0xFF at 5 bits, 3 bits remain after the first character; shifted left by 2 they
    // give index 28.
    if (count > 0) {
        out += alphabet[(bits << (k - count)) & mask];
    }
    return out;
}

bool from_base_n(ByteBuffer& out, const std::u16string& text, const std::u16string& alphabet) {
    const int k = bits_per_character(alphabet);
    const std::size_t size = (static_cast<std::size_t>(k) * text.size()) / 8;
    out = ByteBuffer(static_cast<int>(size));
    unsigned char* data = out.mutable_data();
    std::size_t written = 0;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char16_t character : text) {
        const std::size_t value = alphabet.find(character);
        if (value == std::u16string::npos) {
            return false;
        }
        bits = (bits << k) | (static_cast<std::uint32_t>(value) & ((1u << k) - 1));
        count += k;
        if (count >= 8) {
            count -= 8;
            data[written++] = static_cast<unsigned char>(bits >> count);
        }
    }
    return true;
}
