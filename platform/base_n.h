// Bytes as text over an alphabet of 2^k symbols (hexadecimal, base-32 and the like): k bits per
// character, most significant first, no padding.
#pragma once

#include "platform/byte_buffer.h"

#include <string>

// Only the first 2^k characters of the alphabet are used, k = floor(log2(size)); an alphabet of
// fewer than 2 characters ends the process. The last character carries the left-over bits,
// zero-padded on the right.
std::u16string to_base_n(const ByteBuffer& bytes, const std::u16string& alphabet);
// out = (k x characters) / 8 bytes; a character that is not in the alphabet gives false, with out
// holding the bytes decoded before it. Left-over bits at the end are dropped.
bool from_base_n(ByteBuffer& out, const std::u16string& text, const std::u16string& alphabet);
