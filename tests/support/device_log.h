// Reading a program's log file from a test's device root.
#pragma once

#include "ce/locale/utf8.h"
#include "tests/support/scratch_device.h"

#include <fstream>
#include <iterator>
#include <string>

namespace test {

// The text of \Temp\<program>.txt after its byte-order mark, as UTF-8; empty when there is none.
inline std::string log_text(const ScratchDevice& device, const std::string& program) {
    std::ifstream file(device.host("Temp/" + program + ".txt"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) {
        return {};
    }
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return ce::to_utf8(text);
}

} // namespace test
