// Frames saved as PNG files, for CE_SCREENSHOT and `ce-device screenshot`. A frame is written to
// a new file with an unpredictable name, made exclusively in the target's folder, and then renamed
// over the target: a reader never sees half a frame, and nothing is written through a link that
// someone placed there. A target that exists but is no regular file (a link, a device such as
// /dev/full, a folder) is refused and left as it is.
#pragma once

#include "ce/display/surface.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace ce {

// Writes RGB565 rows (pitch bytes apart) as an 8-bit RGB PNG, each channel widened so that its
// top bits give the 565 value back. False when the file was not written, with the reason in
// `failure` when one is given.
bool write_rgb565_png(const std::filesystem::path& file, int width, int height, int pitch,
                      const std::uint16_t* pixels, std::string* failure = nullptr);

// Writes a presented frame to the file CE_SCREENSHOT names, if any. A failure is told on standard
// error once, not at every frame, until a frame is written again.
void save_screenshot(const Surface& frame);

} // namespace ce
