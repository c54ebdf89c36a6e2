// The binary record reader: integer and string fields read from any bytes, as the first byte of
// each step chooses; every string read back is written again and must read back the same.
#include "fuzz/vector_output_stream.h"
#include "platform/binary_records.h"
#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void round_trip(const std::u16string& text) {
    VectorOutputStream output;
    if (!write_wstring(output, text)) {
        std::abort();
    }
    const ByteBuffer written(static_cast<int>(output.data.size()), output.data.data());
    MemoryInputStream input(written);
    std::u16string again;
    if (!read_wstring(input, again) || again != text || input.tell() != input.size()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) {
        return 0;
    }
    const ByteBuffer bytes(static_cast<int>(size), data);
    MemoryInputStream input(bytes);
    unsigned char choice = 0;
    while (input.read(&choice, 1) == 1) {
        if (choice < 0x80) {
            int value = 12345;
            const int n = choice % 5;
            const int before = input.tell();
            if (read_int(input, value, n)) {
                if (input.tell() != before + n) {
                    std::abort();
                }
            } else if (value != 12345) {
                std::abort(); // a failed read leaves its out alone
            }
        } else {
            std::u16string text;
            if (read_wstring(input, text)) {
                round_trip(text);
            }
        }
    }
    return 0;
}
