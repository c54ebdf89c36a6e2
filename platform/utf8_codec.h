// UTF-8 conversion of wide strings and code points.
#pragma once

#include "platform/byte_buffer.h"

#include <cstdint>
#include <string>

// The length of a code point's form: 1 to 6 bytes up to 0x7FFFFFFF (the six forms of the original
// UTF-8 definition), 0 from 0x80000000 on.
int utf8_length(std::uint32_t code_point);
// Writes that form into `out` (room for 6 bytes); the number of bytes written.
int utf8_encode(std::uint32_t code_point, unsigned char* out);

// A surrogate pair becomes one four-byte sequence; a surrogate without its partner is encoded by
// itself (three bytes), so that every wide string survives the round trip.
ByteBuffer to_utf8(const std::u16string& text);
// Decodes up to the first malformed sequence and returns what came before it: a stray
// continuation byte, a lead byte without its continuation bytes, an overlong form (C0 AF is not
// '/'), or a value beyond U+10FFFF. Four-byte sequences become surrogate pairs. A surrogate
// encoded by itself is taken as that unit, so a pair written as two three-byte sequences reads
// back as the same pair.
std::u16string from_utf8(const unsigned char* bytes, int length);
