// The icon cache's file reader: any bytes are either refused or accepted without changing the
// cache. An accepted file is written again from the keys it holds and must be accepted again.
#include "fuzz/vector_output_stream.h"
#include "model/icon_cache.h"
#include "platform/binary_records.h"
#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The keys of a file the reader accepted, read with the record functions on their own.
std::vector<std::u16string> keys_of(const ByteBuffer& bytes) {
    MemoryInputStream input(bytes);
    int count = 0;
    read_int(input, count, 4);
    std::vector<std::u16string> keys;
    for (int entry = 0; entry < count; ++entry) {
        std::u16string key;
        int position = 0;
        if (!read_wstring(input, key) || !read_int(input, position, 4)) {
            std::abort();
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) {
        return 0;
    }
    const ByteBuffer bytes(static_cast<int>(size), data);
    MemoryInputStream input(bytes);
    IconCache cache;
    if (!cache.load(input)) {
        return 0;
    }
    if (cache.size() != 0) {
        std::abort();
    }
    IconCache rebuilt;
    for (const auto& key : keys_of(bytes)) {
        rebuilt.add(nullptr, key);
    }
    VectorOutputStream output;
    if (!rebuilt.save(output)) {
        std::abort();
    }
    const ByteBuffer written(static_cast<int>(output.data.size()), output.data.data());
    MemoryInputStream again(written);
    IconCache reread;
    if (!reread.load(again)) {
        std::abort();
    }
    return 0;
}
