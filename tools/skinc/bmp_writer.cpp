/*
 * Lays an image out as the bytes of a BMP file, in memory only. Numeric fields and pixels go
 * through one helper that appends at the end, so the order of the calls is the file's layout. The
 * sizes are worked out first, because the headers state them ahead of the pixels.
 */
#include "tools/skinc/bmp_writer.h"

namespace {

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t masks_size = 12;
constexpr std::uint32_t bi_bitfields = 3;
constexpr std::uint32_t pixels_per_metre = 2835; // 72 dpi

// Appends the low size bytes of value, lowest first whatever the host's byte order: 0xF800 in 2
// bytes gives 00 F8.
void put(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

} // namespace

std::vector<unsigned char> bmp_565_bytes(const ArtImage& image) {
    // Rounds up to whole 32-bit words: 3 pixels are 48 bits, (48 + 31) / 32 = 2 words, so 8 bytes.
    const std::uint32_t row = (16 * static_cast<std::uint32_t>(image.width) + 31) / 32 * 4;
    const std::uint32_t data_offset = file_header_size + info_header_size + masks_size;
    const std::uint32_t data_size = row * static_cast<std::uint32_t>(image.height);
    std::vector<unsigned char> bytes;
    bytes.reserve(data_offset + data_size);
    bytes.push_back('B');
    bytes.push_back('M');
    put(bytes, data_offset + data_size, 4);
    put(bytes, 0, 4); // reserved
    put(bytes, data_offset, 4);
    put(bytes, info_header_size, 4);
    put(bytes, static_cast<std::uint32_t>(image.width), 4);
    put(bytes, static_cast<std::uint32_t>(image.height), 4); // positive: bottom-up
    put(bytes, 1, 2);                                        // planes
    put(bytes, 16, 2);                                       // bits per pixel
    put(bytes, bi_bitfields, 4);
    put(bytes, data_size, 4);
    put(bytes, pixels_per_metre, 4);
    put(bytes, pixels_per_metre, 4);
    put(bytes, 0, 4); // colours used
    put(bytes, 0, 4); // important colours
    put(bytes, 0xF800, 4);
    put(bytes, 0x07E0, 4);
    put(bytes, 0x001F, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = bytes.size();
        for (int x = 0; x < image.width; ++x) {
            put(bytes, image.pixels[static_cast<std::size_t>(y) * image.width + x], 2);
        }
        // Zero-fills the padding; a row of 3 pixels has 6 bytes and gains 2.
        bytes.resize(start + row, 0);
    }
    return bytes;
}
