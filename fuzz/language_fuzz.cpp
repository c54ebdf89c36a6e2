// The language file parser: any bytes, 8-bit or UTF-16, give pairs whose keys are not empty and
// hold no blank or '=', and whose texts hold no line end.
#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"
#include "platform/text_file.h"
#include "platform/wide_text.h"
#include "skin_ui/skin/language_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) {
        return 0;
    }
    const ByteBuffer bytes(static_cast<int>(size), data);
    MemoryInputStream stream(bytes);
    const std::u16string text = read_text_wide(stream, stream.size());
    LanguageTable::Texts texts;
    parse_language_text(texts, text);
    for (const auto& [key, value] : texts) {
        if (key.empty()) {
            std::abort();
        }
        for (char16_t unit : key) {
            if (unit == u'=' || is_space(unit)) {
                std::abort();
            }
        }
        for (char16_t unit : value) {
            if (unit == u'\r' || unit == u'\n') {
                std::abort();
            }
        }
    }
    return 0;
}
