/*
 * Converts bytes to base64 text and back with lookup tables built at compile time. The encoder
 * takes three bytes as two 12-bit halves, copies a ready pair of characters for each, and handles
 * one or two left-over bytes on their own. The decoder sizes its result from the text before
 * reading it, runs through the groups before the last with one combined check each, and treats the
 * last group separately because padding may stand only there.
 */
#include "platform/base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::uint8_t padding = 64;
constexpr std::uint8_t invalid = 255;

constexpr std::array<std::uint8_t, 256> make_decoding() {
    std::array<std::uint8_t, 256> table{};
    for (auto& value : table) {
        value = invalid;
    }
    for (int k = 0; k < 64; ++k) {
        table[static_cast<unsigned char>(alphabet[k])] = static_cast<std::uint8_t>(k);
    }
    table['+'] = 62;
    table['/'] = 63;
    table['='] = padding;
    return table;
}

constexpr std::array<std::uint8_t, 256> decoding = make_decoding();

// The two characters of every 12-bit value, so that three bytes take two lookups.
constexpr std::array<std::array<char, 2>, 4096> make_pairs() {
    std::array<std::array<char, 2>, 4096> table{};
    for (int v = 0; v < 4096; ++v) {
        table[v] = {alphabet[v >> 6], alphabet[v & 63]};
    }
    return table;
}

constexpr std::array<std::array<char, 2>, 4096> pairs = make_pairs();

} // namespace

std::string base64_encode(const void* bytes, int length) {
    if (length <= 0) {
        return {};
    }
    const auto* in = static_cast<const unsigned char*>(bytes);
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 = 2 groups, so 8 characters.
    const std::size_t groups = (static_cast<std::size_t>(length) + 2) / 3;
    // Filling with '=' first puts the padding in place: the tail overwrites two characters of its
    // group for one left-over byte and three for two.
    std::string out(4 * groups, '=');
    char* to = out.data();
    int k = 0;
    for (; k + 3 <= length; k += 3) {
        // The bytes 4D 61 6E make the halves 0x4D6 and 0x16E, which split into 19, 22 and 5, 46:
        // "TWFu".
        const std::uint32_t v =
            std::uint32_t{in[k]} << 16 | std::uint32_t{in[k + 1]} << 8 | in[k + 2];
        std::memcpy(to, pairs[v >> 12].data(), 2);
        std::memcpy(to + 2, pairs[v & 0xFFF].data(), 2);
        to += 4;
    }
    if (const int rest = length - k; rest > 0) {
        // The second byte is touched only when it exists; its place is otherwise zero bits.
        const std::uint32_t v =
            std::uint32_t{in[k]} << 16 | (rest == 2 ? std::uint32_t{in[k + 1]} << 8 : 0);
        to[0] = alphabet[v >> 18];
        to[1] = alphabet[(v >> 12) & 63];
        if (rest == 2) {
            to[2] = alphabet[(v >> 6) & 63];
        }
    }
    return out;
}

bool base64_decode(ByteBuffer& out, const std::string& text) {
    const std::size_t length = text.size();
    if (length == 0) {
        out = ByteBuffer();
        return true;
    }
    if (length % 4 != 0) {
        return false;
    }
    std::size_t size = 3 * (length / 4);
    if (text[length - 1] == '=') {
        --size;
        if (text[length - 2] == '=') {
            --size;
        }
    }
    out = ByteBuffer(static_cast<int>(size));
    unsigned char* to = out.mutable_data();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t last = length - 4;
    for (std::size_t k = 0; k < last; k += 4) {
        const std::uint32_t a = decoding[in[k]], b = decoding[in[k + 1]], c = decoding[in[k + 2]],
                            d = decoding[in[k + 3]];
        // Padding and invalid characters both have bits above the six of a value.
        if ((a | b | c | d) & 0xC0) {
            return false;
        }
        const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
        to[0] = static_cast<unsigned char>(v >> 16);
        to[1] = static_cast<unsigned char>(v >> 8);
        to[2] = static_cast<unsigned char>(v);
        to += 3;
    }
    const std::uint32_t a = decoding[in[last]], b = decoding[in[last + 1]],
                        c = decoding[in[last + 2]], d = decoding[in[last + 3]];
    // The first two characters must both be values, since even a single byte needs six bits of one
    // and two of the other.
    if (a == invalid || b == invalid || c == invalid || d == invalid || a == padding ||
        b == padding) {
        return false;
    }
    *to++ = static_cast<unsigned char>(a << 2 | b >> 4);
    // A '=' in third place must be followed by another, so "TQ=x" fails while "TQ==" gives one
    // byte.
    if (c == padding) {
        return d == padding;
    }
    *to++ = static_cast<unsigned char>(b << 4 | c >> 2);
    // Without a final '=' the size was not reduced, so there is room for this third byte.
    if (d != padding) {
        *to = static_cast<unsigned char>(c << 6 | d);
    }
    return true;
}
