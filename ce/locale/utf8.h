// UTF-8 for the host side of the device: file names, environment, sockets and databases.
#pragma once

#include <string>
#include <string_view>

namespace ce {

// Unpaired surrogates become U+FFFD.
std::string to_utf8(std::u16string_view text);
// Bytes that are not UTF-8 become U+FFFD.
std::u16string from_utf8(std::string_view text);

} // namespace ce
