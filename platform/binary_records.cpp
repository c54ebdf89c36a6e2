/*
 * Stores integers and UTF-16 strings as little-endian bytes on a stream. The string functions
 * build their count prefix from the integer functions, and the sign of its first byte tells a
 * short count from a width; this relies on read_int extending the sign.
 */
#include "platform/binary_records.h"

#include <algorithm>
#include <cstdint>
#include <vector>

bool write_int(OutputStream& output, int value, int n) {
    if (n < 1 || n > 4) {
        return false;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    unsigned char bytes[4];
    for (int i = 0; i < n; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    return output.write(bytes, n) == n;
}

bool read_int(InputStream& input, int& out, int n) {
    if (n < 0 || n > 4) {
        return false;
    }
    if (n == 0) {
        out = 0;
        return true;
    }
    unsigned char bytes[4];
    if (input.read(bytes, n) != n) {
        return false;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < n; ++i) {
        bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    // A set top bit marks a negative number: the single byte 0xFE gets ones above it and becomes
    // -2. Four bytes fill the result already, and a shift by 32 would be undefined.
    if (n < 4 && (bytes[n - 1] & 0x80)) {
        bits |= ~std::uint32_t{0} << (8 * n);
    }
    out = static_cast<int>(bits);
    return true;
}

bool write_wstring(OutputStream& output, const std::u16string& text) {
    const int count = static_cast<int>(text.size());
    if (count < 0x80) {
        if (!write_int(output, count, 1)) {
            return false;
        }
    } else {
        int width = 1;
        // The top byte must stay below 0x80 or the count would read back negative: 200 takes two
        // bytes, C8 00, behind the prefix 0xFE.
        for (int shifted = count; shifted >= 0x80; shifted >>= 8) {
            ++width;
        }
        if (!write_int(output, -width, 1) || !write_int(output, count, width)) {
            return false;
        }
    }
    for (char16_t unit : text) {
        if (!write_int(output, unit, 2)) {
            return false;
        }
    }
    return true;
}

bool read_wstring(InputStream& input, std::u16string& out) {
    int count = 0;
    if (!read_int(input, count, 1)) {
        return false;
    }
    if (count < 0) {
        const int width = -count;
        // The width is tested first, so read_int runs only for 1 to 4 bytes; it then replaces the
        // negative prefix in count with the real count.
        if (width > 4 || !read_int(input, count, width) || count <= 0) {
            return false;
        }
    }
    // A damaged count is not believed further than the stream reaches: only the units that are
    // there are read, and the string then fails as one whose units ran short.
    const int left = std::max(input.size() - input.tell(), 0);
    const int units = std::min(count, left / 2);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(units) * 2);
    const int got = units > 0 ? input.read(bytes.data(), units * 2) : 0;
    // A short read can end in the middle of a unit; the odd byte is dropped, and a failed read
    // counts as no units.
    const int whole = std::max(got, 0) / 2;
    out.resize(static_cast<std::size_t>(whole));
    for (int i = 0; i < whole; ++i) {
        out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return whole == count;
}
