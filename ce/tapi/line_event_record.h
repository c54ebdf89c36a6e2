// The record that drives the simulated lines from outside the program: `ce-device` sends it as
// WM_COPYDATA (dwData = line_event_tag) to the hidden line-event windows. Little-endian, unaligned:
// a 32-bit magic, the event, the caller number's length in UTF-16 units, then the units (no
// terminator). Only `ring` and `dial` carry a number. The receiver decodes every record it is sent
// with decode_line_event, which refuses anything that is not exactly such a record.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

enum class LineEventKind : std::uint32_t {
    ring = 1,   // a call comes in (or rings once more) with the caller's number
    answer = 2, // the offered call is answered
    busy = 3,   // the call meets a busy party
    hangup = 4, // the far end hangs up
    dial = 5,   // the phone dials out to the number (an outgoing call, answered by `answer`)
};

struct LineEvent {
    LineEventKind kind = LineEventKind::ring;
    std::u16string number; // ring: the caller's number; dial: the number dialled
};

inline constexpr ULONG_PTR line_event_tag = 0x4C494E45; // "LINE"
// A caller number is at most this many units of digits, '+', '*', '#', blanks, '-', '(' and ')'.
inline constexpr std::size_t max_caller_number = 32;

bool is_caller_number(std::u16string_view number);

std::vector<std::byte> encode_line_event(const LineEvent& event);
// Nothing unless the bytes are one whole, well-formed record.
std::optional<LineEvent> decode_line_event(std::span<const std::byte> bytes);

} // namespace ce
