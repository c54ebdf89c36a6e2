// The record of resolved font faces: any bytes are refused or give a record that, written back,
// reads again as the same record.
#include "ce/gdi/font_face_cache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = ce::parse_font_face_record(text);
    if (!record) {
        return 0;
    }
    const std::string written = ce::format_font_face_record(*record);
    const auto again = ce::parse_font_face_record(written);
    if (!again || *again != *record) {
        std::abort();
    }
    for (const auto& face : record->faces) {
        if (face.path.empty() || face.index < 0) {
            std::abort();
        }
    }
    return 0;
}
