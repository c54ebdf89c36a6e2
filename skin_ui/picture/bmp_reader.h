// 16-bit BMP files: the skin's pictures. The pixel words are taken as RGB565 as they stand; the
// reader looks at the pixel-data offset, the width, the height (negative: rows top-down) and the
// bits per pixel only. It never throws and bounds every size before it allocates, so that any
// file, however broken, gives a surface or nothing.
#pragma once

#include "skin_ui/picture/picture.h"

#include <memory>
#include <string>

namespace ce {
class MemorySurface;
}

class InputStream;

// The largest side and the most pixels a bitmap read from a file may have.
inline constexpr int max_bmp_side = 8192;
inline constexpr long long max_bmp_pixels = 16LL * 1024 * 1024;
// A file cut short inside its pixels keeps its size only while its surface takes at most twice the
// pixel bytes the file holds plus this many: a truncated picture still loads, a few bytes whose
// header claims a huge one do not.
inline constexpr long long max_bmp_missing_bytes = 64LL * 1024;

// A surface of the file's pixels, or null when the stream is shorter than the headers, is not 16
// bits per pixel, has a width or height outside 0..max_bmp_side (or more than max_bmp_pixels), has
// its pixel data inside the headers, holds too few of its pixels (above), or when memory runs out.
// A width or height of 0 gives an empty surface. A file cut short inside the pixel data gives a
// surface whose missing pixels are 0.
std::unique_ptr<ce::MemorySurface> read_bmp_565(InputStream& stream);

// The picture of the file name + ".bmp" (the name may begin with a path macro), its bitmap named
// after the name. When the file does not open or read_bmp_565 refuses it, the log receives
// "load_565 ", the name and " is not 16bit bitmap\n", and the default picture is returned.
Picture load_565(const std::u16string& name);
