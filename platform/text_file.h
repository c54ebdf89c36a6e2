// Text files that may be UTF-16 (little-endian after the mark FF FE) or 8-bit: language files,
// shortcut files.
#pragma once

#include "platform/input_stream.h"

#include <string>

// Reads at most `max` bytes from the current position. True when the text was UTF-16 (it is in
// `wide`, without the mark), false when it was 8-bit (it is in `narrow`). A text of odd length is
// 8-bit, mark included.
bool read_text(InputStream& input, std::string& narrow, std::u16string& wide, int max);
// 8-bit text widened one byte to one unit.
std::u16string read_text_wide(InputStream& input, int max);
// UTF-16 text narrowed through the ANSI code page.
std::string read_text_narrow(InputStream& input, int max);
