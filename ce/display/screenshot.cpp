#include "ce/display/screenshot.h"

#include "ce/gdi/png_file.h"

#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

namespace ce {

bool write_rgb565_png(const std::filesystem::path& file, int width, int height, int pitch,
                      const std::uint16_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        return false;
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    auto* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const unsigned value = row[x];
            const unsigned r = value >> 11;
            const unsigned g = (value >> 5) & 0x3F;
            const unsigned b = value & 0x1F;
            *out++ = static_cast<unsigned char>((r << 3) | (r >> 2));
            *out++ = static_cast<unsigned char>((g << 2) | (g >> 4));
            *out++ = static_cast<unsigned char>((b << 3) | (b >> 2));
        }
    }
    std::filesystem::path temporary = file;
    temporary += ".part" + std::to_string(::getpid());
    if (!write_png_file(temporary, width, height, 3, rgb.data())) {
        std::error_code error;
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace ce
