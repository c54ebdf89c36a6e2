/*
 * Turns a 16-bit BMP stream into a memory surface whose row 0 is the top of the picture, and wraps
 * that surface in a picture. The reader only moves forward through the stream: both headers, a
 * skip to the pixel data, then one row after another. A refusal is a null surface, which load_565
 * turns, like running out of memory, into a log line and the default picture.
 */
#include "skin_ui/picture/bmp_reader.h"

#include "ce/display/memory_surface.h"
#include "platform/buffered_input_stream.h"
#include "platform/file_stream.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr int file_header_size = 14;
constexpr int info_header_size = 40;
constexpr int picture_read_block = 64 << 10;

// Assembled byte by byte, lowest first, so the bytes need no alignment. Each byte is widened to
// unsigned before its shift, so a top byte of 0x80 or more does not shift into the sign of an int;
// FF FF FF FF gives -1.
std::int32_t read_int32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t read_uint16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

} // namespace

std::unique_ptr<ce::MemorySurface> read_bmp_565(InputStream& stream) {
    std::uint8_t file_header[file_header_size] = {};
    std::uint8_t info_header[info_header_size] = {};
    if (stream.read(file_header, file_header_size) != file_header_size ||
        stream.read(info_header, info_header_size) != info_header_size) {
        return nullptr;
    }
    const std::int32_t pixel_offset = read_int32(file_header + 10);
    const std::int32_t width = read_int32(info_header + 4);
    const std::int32_t height = read_int32(info_header + 8);
    const std::uint16_t bits_per_pixel = read_uint16(info_header + 14);
    if (bits_per_pixel != 16) {
        return nullptr;
    }
    // Every size is checked before anything is made: a hostile header gets nothing.
    constexpr int headers = file_header_size + info_header_size;
    // The lower bound on the height must hold before the sign is turned below: the most negative
    // 32-bit value has no positive counterpart.
    if (pixel_offset < headers || width < 0 || width > max_bmp_side || height < -max_bmp_side ||
        height > max_bmp_side) {
        return nullptr;
    }
    const bool top_down = height < 0;
    const int rows = top_down ? -height : height;
    const long long surface_bytes = 2LL * width * rows;
    // Both sides may be in range and the product still too large: 8192 x 2048 just passes, 8192 x
    // 2049 does not.
    if (static_cast<long long>(width) * rows > max_bmp_pixels) {
        return nullptr;
    }
    const int pixel_bytes = width * 2;
    // File rows are padded to a multiple of 4 bytes. Width 3 has 6 pixel bytes and takes (48 + 31)
    // / 32 * 4 = 8.
    const int row_length = ((16 * width + 31) / 32) * 4;
    // The last row needs no padding behind it.
    const long long declared =
        rows == 0 ? 0 : static_cast<long long>(row_length) * (rows - 1) + pixel_bytes;
    // An offset past the end of the stream counts as no pixel bytes held, not as a negative
    // number.
    const long long held = std::max(0LL, static_cast<long long>(stream.size()) - pixel_offset);
    // With 10 bytes held the limit is 20 + 65536: a 100 x 100 surface (20000 bytes) still loads, a
    // 1000 x 1000 one (2000000 bytes) is refused.
    if (held < declared && surface_bytes > 2 * held + max_bmp_missing_bytes) {
        return nullptr;
    }
    auto surface = ce::MemorySurface::create(width, rows);
    if (!surface || width == 0 || rows == 0) {
        return surface;
    }
    stream.skip(pixel_offset - headers);

    bool cut_short = false;
    // Without a negative height the file's first row is the bottom one, so the surface is filled
    // from its last row upwards.
    for (int i = 0; i < rows; ++i) {
        auto* row = reinterpret_cast<std::uint8_t*>(surface->row(top_down ? i : rows - 1 - i));
        // Pixels the file does not have are 0.
        const int got = cut_short ? 0 : std::max(stream.read(row, pixel_bytes), 0);
        // After one short row nothing more is read, and each later row is cleared whole. In a
        // bottom-up file these are the upper rows.
        if (got < pixel_bytes) {
            std::memset(row + got, 0, static_cast<std::size_t>(pixel_bytes - got));
            cut_short = true;
            continue;
        }
        if (row_length > pixel_bytes) {
            stream.skip(row_length - pixel_bytes);
        }
    }
    return surface;
}

Picture load_565(const std::u16string& name) {
    try {
        FileStream file(name + u".bmp", FileStream::mode_read);
        std::unique_ptr<ce::MemorySurface> surface;
        if (file.is_open()) {
            // The reader takes the pixels row by row; blocks make that a few platform reads.
            BufferedInputStream buffered(file, picture_read_block);
            surface = read_bmp_565(buffered);
        }
        if (surface) {
            Picture picture;
            // The size is taken before the surface is moved into the bitmap.
            const Point size{surface->width(), surface->height()};
            picture.bitmap = BitmapRef(std::make_unique<Bitmap>(name, std::move(surface)));
            picture.stretch_end = size;
            picture.source_end = size;
            return picture;
        }
    } catch (const std::bad_alloc&) {
        // Treated as a file that cannot be read.
    }
    get_log() << u"load_565 " << name << u" is not 16bit bitmap\n";
    return Picture();
}
