/*
 * Works out the simulated line devices from the CE_LINES environment variable: commas separate the
 * lines and '+' joins the media modes of one line. Text that cannot be parsed is reported on
 * stderr and replaced by a single voice line, so callers get a usable list in any case.
 */
#include "ce/tapi/line_devices.h"

#include "ce/tapi/line.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace ce {
namespace {

// More would be a typing slip, not a phone.
constexpr std::size_t max_lines = 16;

struct MediaName {
    std::string_view name;
    DWORD mode;
};

constexpr MediaName media_names[] = {
    {"voice", LINEMEDIAMODE_INTERACTIVEVOICE},
    {"automatedvoice", LINEMEDIAMODE_AUTOMATEDVOICE},
    {"data", LINEMEDIAMODE_DATAMODEM},
    {"fax", LINEMEDIAMODE_G3FAX},
};

// Combines the names of one line into a bit mask: "voice+data" gives 0x4 | 0x10 = 0x14. One
// unknown name rejects the whole entry, and so does an empty one, as in "voice+".
std::optional<DWORD> parse_media_modes(std::string_view entry) {
    DWORD modes = 0;
    while (true) {
        const std::size_t plus = entry.find('+');
        const std::string_view name = entry.substr(0, plus);
        bool known = false;
        for (const auto& media : media_names) {
            if (media.name == name) {
                modes |= media.mode;
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
        if (plus == std::string_view::npos) {
            return modes;
        }
        entry.remove_prefix(plus + 1);
    }
}

std::vector<LineDevice> default_lines() {
    return {LineDevice{LINEMEDIAMODE_INTERACTIVEVOICE}};
}

void tell_unreadable(const char* text) {
    static std::mutex mutex;
    static std::string last_told;
    std::lock_guard lock(mutex);
    // Remembers only the last text, so initialising repeatedly with the same setting reports it
    // once.
    if (last_told != text) {
        last_told = text;
        std::fprintf(stderr,
                     "CE_LINES=\"%s\" is not a list of media modes (voice, automatedvoice, data, "
                     "fax joined by '+', lines separated by ',') or \"none\": the device has one "
                     "voice line\n",
                     text);
    }
}

} // namespace

std::optional<std::vector<LineDevice>> parse_line_devices(std::string_view text) {
    std::vector<LineDevice> lines;
    // An empty list is a valid result, a device without lines, and differs from nullopt, which
    // means unreadable.
    if (text == "none") {
        return lines;
    }
    while (true) {
        const std::size_t comma = text.find(',');
        auto modes = parse_media_modes(text.substr(0, comma));
        // Checked before adding, so 16 lines pass and a 17th entry rejects the whole text.
        if (!modes || lines.size() == max_lines) {
            return std::nullopt;
        }
        lines.push_back(LineDevice{*modes});
        if (comma == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(comma + 1);
    }
}

std::vector<LineDevice> line_devices() {
    const char* text = std::getenv("CE_LINES");
    if (text == nullptr || *text == 0) {
        return default_lines();
    }
    if (auto lines = parse_line_devices(text)) {
        return *lines;
    }
    tell_unreadable(text);
    return default_lines();
}

} // namespace ce
