// Frames saved as PNG files, for CE_SCREENSHOT and `ce-device screenshot`.
#pragma once

#include <cstdint>
#include <filesystem>

namespace ce {

// Writes RGB565 rows (pitch bytes apart) as an 8-bit RGB PNG, each channel widened so that its
// top bits give the 565 value back. The file is written beside its place and then renamed over
// it, so a reader never sees half a frame. False when the file cannot be written.
bool write_rgb565_png(const std::filesystem::path& file, int width, int height, int pitch,
                      const std::uint16_t* pixels);

} // namespace ce
