// The binary record format of the shell's own files (the icon pages, the icon cache):
// - an integer field of n bytes (1..4): the low n bytes, least significant first; read back
//   sign-extended from the top bit of its last byte;
// - a string field: a count of UTF-16 units, then the units as 2-byte fields. A count below 128 is
//   one byte; a larger one is a byte holding -k (0xFE, 0xFD, 0xFC) followed by the count as a
//   k-byte field, k being the fewest bytes (2..4) whose top byte stays below 128.
// Every failure is a false result; the callers check them.
#pragma once

#include "platform/input_stream.h"
#include "platform/output_stream.h"

#include <string>

// n in 1..4; one write of n bytes; true when all were taken.
bool write_int(OutputStream& output, int value, int n);
// n in 0..4 (0 reads nothing and gives 0); one read of n bytes. `out` is left alone on failure.
bool read_int(InputStream& input, int& out, int n);

bool write_wstring(OutputStream& output, const std::u16string& text);
// Fails on a bad count prefix (a width above 4, a count of 0 or less behind a prefix) and when the
// units run short, then with `out` cut to the units that could be read. A count larger than what
// is left in the stream is never allocated.
bool read_wstring(InputStream& input, std::u16string& out);
