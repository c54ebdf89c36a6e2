// 16-bit RGB565 BMP files as the program's BMP reader takes them: a 14-byte file header, a
// 40-byte information header with bit-field compression and the three channel masks behind it,
// then the rows bottom-up, each padded to 4 bytes. Other image tools show them as they are.
#pragma once

#include "tools/skinc/art_image.h"

#include <cstdint>
#include <vector>

std::vector<unsigned char> bmp_565_bytes(const ArtImage& image);
