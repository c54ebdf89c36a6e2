/*
 * Reads a bounded piece of a stream and decides by its first two bytes whether it is UTF-16 or
 * 8-bit text. The result of read_text tells which of its two strings to look at; the two wrappers
 * start with both empty and convert when the other kind arrived.
 */
#include "platform/text_file.h"

#include "platform/wide_text.h"

#include <algorithm>
#include <vector>

namespace {

// Reads exactly n bytes; false when fewer arrived.
bool read_bytes(InputStream& input, std::vector<unsigned char>& bytes, int n) {
    // n must not be negative, as the cast would make it a huge size.
    bytes.resize(static_cast<std::size_t>(n));
    return n == 0 || input.read(bytes.data(), n) == n;
}

} // namespace

bool read_text(InputStream& input, std::string& narrow, std::u16string& wide, int max) {
    // The outer max turns a negative limit or a position behind the end into 0 bytes.
    const int n = std::max(std::min(max, input.size() - input.tell()), 0);
    std::vector<unsigned char> bytes;
    if (n % 2 != 0 || n < 2) {
        if (read_bytes(input, bytes, n)) {
            narrow.assign(bytes.begin(), bytes.end());
        }
        return false;
    }
    unsigned char mark[2];
    if (input.read(mark, 2) != 2) {
        narrow.clear();
        wide.clear();
        return false;
    }
    const bool utf16 = mark[0] == 0xFF && mark[1] == 0xFE;
    // The mark decides the result even when the rest falls short: UTF-16 gives true with wide
    // empty, 8-bit gives false with narrow unchanged.
    if (!read_bytes(input, bytes, n - 2)) {
        if (utf16) {
            wide.clear();
        }
        return utf16;
    }
    if (utf16) {
        wide.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < wide.size(); ++i) {
            // The low byte comes first: 41 04 becomes 0x0441.
            wide[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
        return true;
    }
    // Without the mark these two bytes are ordinary text and go back in front.
    narrow.assign(reinterpret_cast<const char*>(mark), 2);
    narrow.append(bytes.begin(), bytes.end());
    return false;
}

std::u16string read_text_wide(InputStream& input, int max) {
    std::string eight_bit;
    std::u16string utf16;
    if (!read_text(input, eight_bit, utf16, max)) {
        widen(utf16, eight_bit.data(), eight_bit.data() + eight_bit.size());
    }
    return utf16;
}

std::string read_text_narrow(InputStream& input, int max) {
    std::string eight_bit;
    std::u16string utf16;
    if (read_text(input, eight_bit, utf16, max)) {
        eight_bit.clear();
        narrow(eight_bit, utf16.data(), utf16.data() + utf16.size());
    }
    return eight_bit;
}
