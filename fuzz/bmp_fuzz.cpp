// The BMP reader: any bytes give a surface within the reader's bounds, or nothing; a short file
// never gets a surface far larger than itself.
#include "ce/display/memory_surface.h"
#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"
#include "skin_ui/picture/bmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) {
        return 0;
    }
    const ByteBuffer bytes(static_cast<int>(size), data);
    MemoryInputStream stream(bytes);
    const auto surface = read_bmp_565(stream);
    if (!surface) {
        return 0;
    }
    const int width = surface->width();
    const int height = surface->height();
    if (width < 0 || width > max_bmp_side || height < 0 || height > max_bmp_side ||
        static_cast<long long>(width) * height > max_bmp_pixels) {
        std::abort();
    }
    // However short the file, its surface takes at most twice its bytes and the allowance.
    if (2LL * width * height > 2LL * static_cast<long long>(size) + max_bmp_missing_bytes) {
        std::abort();
    }
    // Reading every pixel catches a surface smaller than its size.
    unsigned sum = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = surface->row(y);
        for (int x = 0; x < width; ++x) {
            sum += row[x];
        }
    }
    static volatile unsigned sink;
    sink = sum;
    return 0;
}
