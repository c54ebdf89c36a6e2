/*
 * Computes an MD5 digest from a message that may arrive in pieces of varying length. update counts
 * the bits, keeps an incomplete block in buffer_ and passes each full 64-byte block to transform,
 * which mixes it into state_. finish feeds the padding and the length through update itself, then
 * writes state_ out as bytes and as hexadecimal text. After that finished_ shuts out further input
 * until init starts a new message.
 */
#include "platform/md5.h"

#include <cstring>

namespace {

inline std::uint32_t rotate_left(std::uint32_t x, int n) {
    // n must be 1 to 31, since a shift by 32 is undefined; the rounds use 4 to 23.
    return (x << n) | (x >> (32 - n));
}

// The four rounds' functions, in forms that need fewer operations than their definitions.
inline std::uint32_t f(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Takes y's bit where x has a one and z's bit where it has a zero.
    return z ^ (x & (y ^ z));
}
// As a sum of two parts that do not depend on each other, so that both are computed at once.
inline std::uint32_t g(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // The two parts never share a set bit, so the sum carries nothing and equals an OR.
    return (x & z) + (y & ~z);
}
inline std::uint32_t h(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}
inline std::uint32_t i(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (x | ~z);
}

template <std::uint32_t (*Function)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t word, std::uint32_t constant, int shift) {
    a = b + rotate_left(a + Function(b, c, d) + word + constant, shift);
}

void store_little_endian(unsigned char* out, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        // Lowest byte first, whatever the processor's own order: 0x67452301 becomes 01 23 45 67.
        out[k] = static_cast<unsigned char>(value >> (8 * k));
    }
}

std::uint32_t load_little_endian(const unsigned char* in) {
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not reach the sign
    // bit of an int.
    return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 |
           std::uint32_t{in[3]} << 24;
}

} // namespace

void Md5::init() {
    std::memset(buffer_, 0, sizeof buffer_);
    bit_count_[0] = bit_count_[1] = 0;
    state_[0] = 0x67452301;
    state_[1] = 0xEFCDAB89;
    state_[2] = 0x98BADCFE;
    state_[3] = 0x10325476;
    finished_ = false;
    std::memset(digest_, 0, sizeof digest_);
    std::memset(hex_, 0, sizeof hex_);
}

void Md5::update(const void* bytes, std::uint32_t length) {
    if (finished_ || length == 0) {
        return;
    }
    const auto* in = static_cast<const unsigned char*>(bytes);
    // Bytes already waiting in buffer_, taken from the count before it grows: after 70 bytes it is
    // 560 bits, and 6 bytes wait.
    std::uint32_t used = (bit_count_[0] >> 3) & 63;
    const std::uint32_t low = bit_count_[0] + (length << 3);
    // The high word takes the bits that length << 3 drops, plus a carry when the low word wraps:
    // 0xFFFFFFF8 plus one byte gives 0, which is below the old value.
    bit_count_[1] += (length >> 29) + (low < bit_count_[0] ? 1 : 0);
    bit_count_[0] = low;

    if (used > 0) {
        const std::uint32_t room = 64 - used;
        if (length < room) {
            std::memcpy(buffer_ + used, in, length);
            return;
        }
        std::memcpy(buffer_ + used, in, room);
        transform(buffer_);
        in += room;
        length -= room;
    }
    // Whole blocks are hashed straight from the caller's memory; only the rest, 0 to 63 bytes, is
    // copied for the next call.
    for (; length >= 64; in += 64, length -= 64) {
        transform(in);
    }
    std::memcpy(buffer_, in, length);
}

void Md5::finish() {
    if (finished_) {
        return;
    }
    // The length is saved first, because the padding also goes through update and raises
    // bit_count_.
    unsigned char length_bytes[8];
    store_little_endian(length_bytes, bit_count_[0]);
    store_little_endian(length_bytes + 4, bit_count_[1]);
    // A one bit, zeros up to 56 bytes modulo 64, then the length in bits.
    static const unsigned char padding[64] = {0x80};
    const std::uint32_t used = (bit_count_[0] >> 3) & 63;
    // With 3 bytes waiting, 53 are added; with 60, the length no longer fits and 60 are added,
    // filling a second block up to 56. The most is 64, at 56 waiting, which is the size of
    // padding.
    update(padding, used < 56 ? 56 - used : 120 - used);
    update(length_bytes, 8);

    static constexpr char digits[] = "0123456789abcdef";
    for (int k = 0; k < 4; ++k) {
        store_little_endian(digest_ + 4 * k, state_[k]);
    }
    for (int k = 0; k < 16; ++k) {
        hex_[2 * k] = digits[digest_[k] >> 4];
        hex_[2 * k + 1] = digits[digest_[k] & 15];
    }
    hex_[32] = '\0';
    // Set only now, since update would otherwise ignore the padding and the length.
    finished_ = true;
}

void Md5::transform(const unsigned char* block) {
    std::uint32_t x[16];
    for (int k = 0; k < 16; ++k) {
        x[k] = load_little_endian(block + 4 * k);
    }
    // The rounds work on copies, as the old state is added to the result at the end.
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];

    // Each step rewrites its first argument, and the names shift by one place, so four steps renew
    // all four words.
    step<f>(a, b, c, d, x[0], 0xd76aa478, 7);
    step<f>(d, a, b, c, x[1], 0xe8c7b756, 12);
    step<f>(c, d, a, b, x[2], 0x242070db, 17);
    step<f>(b, c, d, a, x[3], 0xc1bdceee, 22);
    step<f>(a, b, c, d, x[4], 0xf57c0faf, 7);
    step<f>(d, a, b, c, x[5], 0x4787c62a, 12);
    step<f>(c, d, a, b, x[6], 0xa8304613, 17);
    step<f>(b, c, d, a, x[7], 0xfd469501, 22);
    step<f>(a, b, c, d, x[8], 0x698098d8, 7);
    step<f>(d, a, b, c, x[9], 0x8b44f7af, 12);
    step<f>(c, d, a, b, x[10], 0xffff5bb1, 17);
    step<f>(b, c, d, a, x[11], 0x895cd7be, 22);
    step<f>(a, b, c, d, x[12], 0x6b901122, 7);
    step<f>(d, a, b, c, x[13], 0xfd987193, 12);
    step<f>(c, d, a, b, x[14], 0xa679438e, 17);
    step<f>(b, c, d, a, x[15], 0x49b40821, 22);

    // The word index now advances by 5 modulo 16: 1, 6, 11, 0.
    step<g>(a, b, c, d, x[1], 0xf61e2562, 5);
    step<g>(d, a, b, c, x[6], 0xc040b340, 9);
    step<g>(c, d, a, b, x[11], 0x265e5a51, 14);
    step<g>(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    step<g>(a, b, c, d, x[5], 0xd62f105d, 5);
    step<g>(d, a, b, c, x[10], 0x02441453, 9);
    step<g>(c, d, a, b, x[15], 0xd8a1e681, 14);
    step<g>(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    step<g>(a, b, c, d, x[9], 0x21e1cde6, 5);
    step<g>(d, a, b, c, x[14], 0xc33707d6, 9);
    step<g>(c, d, a, b, x[3], 0xf4d50d87, 14);
    step<g>(b, c, d, a, x[8], 0x455a14ed, 20);
    step<g>(a, b, c, d, x[13], 0xa9e3e905, 5);
    step<g>(d, a, b, c, x[2], 0xfcefa3f8, 9);
    step<g>(c, d, a, b, x[7], 0x676f02d9, 14);
    step<g>(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // From 5, the index advances by 3 modulo 16.
    step<h>(a, b, c, d, x[5], 0xfffa3942, 4);
    step<h>(d, a, b, c, x[8], 0x8771f681, 11);
    step<h>(c, d, a, b, x[11], 0x6d9d6122, 16);
    step<h>(b, c, d, a, x[14], 0xfde5380c, 23);
    step<h>(a, b, c, d, x[1], 0xa4beea44, 4);
    step<h>(d, a, b, c, x[4], 0x4bdecfa9, 11);
    step<h>(c, d, a, b, x[7], 0xf6bb4b60, 16);
    step<h>(b, c, d, a, x[10], 0xbebfbc70, 23);
    step<h>(a, b, c, d, x[13], 0x289b7ec6, 4);
    step<h>(d, a, b, c, x[0], 0xeaa127fa, 11);
    step<h>(c, d, a, b, x[3], 0xd4ef3085, 16);
    step<h>(b, c, d, a, x[6], 0x04881d05, 23);
    step<h>(a, b, c, d, x[9], 0xd9d4d039, 4);
    step<h>(d, a, b, c, x[12], 0xe6db99e5, 11);
    step<h>(c, d, a, b, x[15], 0x1fa27cf8, 16);
    step<h>(b, c, d, a, x[2], 0xc4ac5665, 23);

    // From 0, the index advances by 7 modulo 16.
    step<i>(a, b, c, d, x[0], 0xf4292244, 6);
    step<i>(d, a, b, c, x[7], 0x432aff97, 10);
    step<i>(c, d, a, b, x[14], 0xab9423a7, 15);
    step<i>(b, c, d, a, x[5], 0xfc93a039, 21);
    step<i>(a, b, c, d, x[12], 0x655b59c3, 6);
    step<i>(d, a, b, c, x[3], 0x8f0ccc92, 10);
    step<i>(c, d, a, b, x[10], 0xffeff47d, 15);
    step<i>(b, c, d, a, x[1], 0x85845dd1, 21);
    step<i>(a, b, c, d, x[8], 0x6fa87e4f, 6);
    step<i>(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    step<i>(c, d, a, b, x[6], 0xa3014314, 15);
    step<i>(b, c, d, a, x[13], 0x4e0811a1, 21);
    step<i>(a, b, c, d, x[4], 0xf7537e82, 6);
    step<i>(d, a, b, c, x[11], 0xbd3af235, 10);
    step<i>(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    step<i>(b, c, d, a, x[9], 0xeb86d391, 21);

    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}
