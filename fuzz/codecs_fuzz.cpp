// Base64 and UTF-8 readers on any bytes: what Base64 accepts encodes back to a text that decodes
// to the same bytes, and UTF-8 decoding survives the round trip through the encoder unchanged.
#include "platform/base64.h"
#include "platform/utf8_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    ByteBuffer decoded;
    if (base64_decode(decoded, text)) {
        ByteBuffer again;
        if (!base64_decode(again, base64_encode(decoded.data(), decoded.length())) ||
            again.length() != decoded.length() ||
            std::memcmp(again.data(), decoded.data(), static_cast<std::size_t>(decoded.length())) !=
                0) {
            std::abort();
        }
    }
    const std::u16string wide = from_utf8(data, static_cast<int>(size));
    const ByteBuffer utf8 = to_utf8(wide);
    if (from_utf8(utf8.data(), utf8.length()) != wide || utf8.length() > static_cast<int>(size)) {
        std::abort();
    }
    return 0;
}
