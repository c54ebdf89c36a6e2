// The display kit's surfaces: 16-bit RGB565 pixels, rows top-down, each row padded to a multiple of
// four bytes. Callers read the geometry and the pixels directly and delete a surface through its
// virtual destructor.
#pragma once

#include <cstdint>

namespace ce {

class Surface {
public:
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes per row: (2 x width + 3) rounded down to a multiple of 4.
    int pitch() const { return pitch_; }
    std::uint16_t* pixels() const { return pixels_; }
    bool owns_pixels() const { return owns_pixels_; }

    // The first pixel of row y.
    std::uint16_t* row(int y) const {
        return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(pixels_) +
                                                static_cast<std::intptr_t>(y) * pitch_);
    }

protected:
    Surface(int width, int height, std::uint16_t* pixels, bool owns_pixels);

private:
    int width_;
    int height_;
    int pitch_;
    std::uint16_t* pixels_;
    bool owns_pixels_;
};

// The row pitch of a 16-bit surface of the given width.
constexpr int surface_pitch(int width) {
    return (2 * width + 3) & ~3;
}

} // namespace ce
