// A device setting whose value cannot be read is said on standard error, once per value rather
// than at every reading of it, and the device goes on with its default.
#pragma once

#include <string>

namespace ce {

// Prints `NAME="value" is not <expected>: <outcome>` unless the last value told for that name
// was the same.
void tell_unreadable_setting(const std::string& name, const std::string& value,
                             const std::string& expected, const std::string& outcome);

} // namespace ce
