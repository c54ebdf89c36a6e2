// The device setting that says which line devices the device has: CE_LINES, read at every call,
// a comma-separated list with one entry per line device (device id = position), each entry the
// line's media modes joined by '+': voice (interactive voice), automatedvoice, data (modem), fax.
// "none" is a device without lines. Unset or empty: one interactive-voice line, as on a phone. An
// unreadable value counts as unset, and standard error says so (once per value).
#pragma once

#include "ce/kernel/win_types.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ce {

struct LineDevice {
    DWORD media_modes = 0;
};

std::vector<LineDevice> line_devices();

// The list a CE_LINES text describes; nothing when it is not readable.
std::optional<std::vector<LineDevice>> parse_line_devices(std::string_view text);

} // namespace ce
