// Base64 in the URL- and file-safe alphabet ("-" and "_" for 62 and 63) with "=" padding. The
// decoder also reads the standard alphabet ("+" and "/"), even mixed within one text.
#pragma once

#include "platform/byte_buffer.h"

#include <string>

// 4 x ceil(length / 3) characters; the empty string for a length of 0 or less.
std::string base64_encode(const void* bytes, int length);
// False for a length that is not a multiple of 4, a character of neither alphabet, or padding
// anywhere but at the end of the last group; out is then unspecified. The empty text gives an
// empty buffer.
bool base64_decode(ByteBuffer& out, const std::string& text);
