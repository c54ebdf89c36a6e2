// The icon pages' file reader over any bytes: a file is taken whole or refused, never read past
// its end, and the count it names never sizes anything. Records taken are written again and must
// read back the same.
#include "fuzz/vector_output_stream.h"
#include "platform/binary_records.h"
#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"
#include "shell/home/pages_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteBuffer buffer(static_cast<int>(size), data);
    MemoryInputStream input(buffer);
    const auto records = read_page_records(input);
    if (!records) {
        return 0;
    }
    VectorOutputStream output;
    write_int(output, static_cast<int>(records->size()), 4);
    for (const PageRecord& record : *records) {
        if (record.page > page_index_limit) {
            std::abort();
        }
        write_int(output, record.page, 4);
        write_wstring(output, record.type);
        write_wstring(output, record.parameter);
    }
    const ByteBuffer again(static_cast<int>(output.data.size()), output.data.data());
    MemoryInputStream reread(again);
    const auto same = read_page_records(reread);
    if (!same || same->size() != records->size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < records->size(); ++i) {
        const PageRecord& a = (*records)[i];
        const PageRecord& b = (*same)[i];
        if (a.page != b.page || a.type != b.type || a.parameter != b.parameter) {
            std::abort();
        }
    }
    return 0;
}
