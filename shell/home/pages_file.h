// The icon pages' file, "%app_path%/pages.db", little-endian: an int32 count N, then N records in
// page order and, within a page, in slot order, each an int32 page index, the icon's type word and
// its parameter as binary strings. Each icon writes its own record; this is the reading side.
//
// A file is taken whole or not at all: a short count, a cut record or a page index beyond any
// the shell writes makes the whole file refused, so that the caller can keep it aside instead of
// saving over it with what could be read.
#pragma once

#include "platform/input_stream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PageRecord {
    std::int32_t page = 0;
    std::u16string type;
    std::u16string parameter;
};

// The highest page index the shell writes is a few pages past its page limit; anything above this
// comes from a damaged file.
inline constexpr std::int32_t page_index_limit = 64;

// Every record of the file, or nothing when the file is malformed. A record with a negative page
// index is kept (the reader of the records places nothing for it). The count read from the file
// never sizes anything before the records are there.
std::optional<std::vector<PageRecord>> read_page_records(InputStream& input);
