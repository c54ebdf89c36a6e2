/*
 * Turns a line event into its byte record and back. Encoding writes what the event holds without
 * checking it; decoding checks the header and exact size first, then the number by the rule for
 * its kind. Both build values by shifting, so the host's byte order and alignment do not matter.
 */
#include "ce/tapi/line_event_record.h"

#include <cstring>

namespace ce {
namespace {

constexpr std::uint32_t record_magic = 0x5456454C; // "LEVT"
constexpr std::size_t header_size = 12;

void put_u32(std::vector<std::byte>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
    }
}

// Does no bounds check: the caller must know that four bytes exist from at onwards.
std::uint32_t get_u32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

} // namespace

bool is_caller_number(std::u16string_view number) {
    if (number.empty() || number.size() > max_caller_number) {
        return false;
    }
    for (char16_t unit : number) {
        const bool digit = unit >= u'0' && unit <= u'9';
        if (!digit && std::u16string_view(u"+*# -()").find(unit) == std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

std::vector<std::byte> encode_line_event(const LineEvent& event) {
    std::vector<std::byte> bytes;
    put_u32(bytes, record_magic);
    put_u32(bytes, static_cast<std::uint32_t>(event.kind));
    put_u32(bytes, static_cast<std::uint32_t>(event.number.size()));
    for (char16_t unit : event.number) {
        bytes.push_back(static_cast<std::byte>(unit & 0xFF));
        bytes.push_back(static_cast<std::byte>(unit >> 8));
    }
    return bytes;
}

std::optional<LineEvent> decode_line_event(std::span<const std::byte> bytes) {
    if (bytes.size() < header_size || get_u32(bytes, 0) != record_magic) {
        return std::nullopt;
    }
    const std::uint32_t kind = get_u32(bytes, 4);
    const std::uint32_t units = get_u32(bytes, 8);
    // The limit on units also keeps the size sum small. A ring from "112" has 3 units, so it must
    // be exactly 12 + 2 * 3 = 18 bytes.
    if (kind < 1 || kind > 5 || units > max_caller_number ||
        bytes.size() != header_size + 2 * std::size_t{units}) {
        return std::nullopt;
    }
    LineEvent event;
    event.kind = static_cast<LineEventKind>(kind);
    for (std::uint32_t i = 0; i < units; ++i) {
        const std::size_t at = header_size + 2 * i;
        event.number.push_back(static_cast<char16_t>(static_cast<unsigned>(bytes[at]) |
                                                     static_cast<unsigned>(bytes[at + 1]) << 8));
    }
    // A ring or dial needs a non-empty valid number, and the other kinds must have none, so their
    // records are exactly 12 bytes.
    const bool numbered = event.kind == LineEventKind::ring || event.kind == LineEventKind::dial;
    if (numbered ? !is_caller_number(event.number) : !event.number.empty()) {
        return std::nullopt;
    }
    return event;
}

} // namespace ce
