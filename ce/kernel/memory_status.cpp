/*
 * Answers a memory query by reading the host's figures afresh and deriving the status from them.
 * The text is read whole, split into lines, and each recognised line fills one slot of a fixed
 * array whose order is that of meminfo_names. GlobalMemoryStatus looks the slots up by name, takes
 * missing ones as 0, and clamps the results so that no unsigned subtraction wraps. Nothing is kept
 * between calls.
 */
#include "ce/kernel/memory_status.h"

#include "ce/device/state_files.h"

#include "ce/kernel/owned_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ce {
namespace {

// The lines of the host's memory figures that the status is made of.
constexpr std::array<std::string_view, 9> meminfo_names{"MemTotal", "MemFree",     "MemAvailable",
                                                        "Buffers",  "Cached",      "SwapTotal",
                                                        "SwapFree", "CommitLimit", "Committed_AS"};

// The figures of those names in bytes, from "Name:   1234 kB" lines (a later line of a name wins);
// nothing for a name without a readable line.
using Meminfo = std::array<std::optional<std::size_t>, meminfo_names.size()>;

// The whole file in one buffer, read without the stream machinery: the status is asked for
// often, from the user-interface thread.
std::string read_file(const std::filesystem::path& path) {
    std::string text;
    const OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // A file that cannot be opened gives empty text, and so a set of figures that are all absent.
    if (!fd) {
        return text;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The end is found by reading until 0 comes back, because files under /proc do not report
        // their real size. An error midway keeps the text gathered so far.
        if (got <= 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

// Stores the figure of one line, or leaves the values alone when any part of it is not as
// expected. The line "MemFree:   1234 kB" stores 1234 * 1024 = 1263616.
void read_line(std::string_view line, Meminfo& values) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    const auto name = std::find(meminfo_names.begin(), meminfo_names.end(), line.substr(0, colon));
    if (name == meminfo_names.end()) {
        return;
    }
    const auto start = line.find_first_not_of(' ', colon + 1);
    if (start == std::string_view::npos) {
        return;
    }
    unsigned long long amount = 0;
    const char* first = line.data() + start;
    const char* last = line.data() + line.size();
    const auto [end, error] = std::from_chars(first, last, amount);
    if (error != std::errc()) {
        return;
    }
    const std::string_view unit(end, static_cast<std::size_t>(last - end));
    // A scale of 0 marks a unit that is neither " kB" nor absent, and the line is dropped rather
    // than read at a wrong scale. Dividing SIZE_MAX tests for overflow without multiplying first.
    const unsigned long long scale = unit == " kB" ? 1024 : unit.empty() ? 1 : 0;
    if (scale == 0 || amount > SIZE_MAX / scale) {
        return;
    }
    values[static_cast<std::size_t>(name - meminfo_names.begin())] =
        static_cast<std::size_t>(amount * scale);
}

Meminfo read_meminfo() {
    Meminfo values;
    const std::string text = read_file(meminfo_file());
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        read_line(rest.substr(0, end), values);
        // A last line without a newline gives npos; the rest is then emptied outright, since npos
        // + 1 wraps to 0 and the loop would never end.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return values;
}

// The name must be one of meminfo_names, as its position there is the index.
std::optional<std::size_t> find_value(const Meminfo& values, std::string_view name) {
    const auto at = std::find(meminfo_names.begin(), meminfo_names.end(), name);
    return values[static_cast<std::size_t>(at - meminfo_names.begin())];
}

} // namespace
} // namespace ce

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (status == nullptr) {
        return;
    }
    const auto values = ce::read_meminfo();
    const auto value = [&](std::string_view name) {
        return ce::find_value(values, name).value_or(0);
    };
    MEMORYSTATUS read{};
    read.dwLength = sizeof(MEMORYSTATUS);
    read.dwTotalPhys = value("MemTotal");
    // Presence is tested, not the value: a host that reports 0 available is taken at its word.
    read.dwAvailPhys = ce::find_value(values, "MemAvailable")
                           ? value("MemAvailable")
                           : value("MemFree") + value("Buffers") + value("Cached");
    // Keeps the subtraction for the load below from wrapping.
    if (read.dwAvailPhys > read.dwTotalPhys) {
        read.dwAvailPhys = read.dwTotalPhys;
    }
    read.dwTotalPageFile = value("SwapTotal");
    read.dwAvailPageFile = std::min(value("SwapFree"), read.dwTotalPageFile);
    read.dwTotalVirtual = value("CommitLimit");
    const std::size_t committed = value("Committed_AS");
    // A host that overcommits may have more committed than its limit; that reads as 0 available.
    read.dwAvailVirtual = committed < read.dwTotalVirtual ? read.dwTotalVirtual - committed : 0;
    // Without a total the load stays 0 instead of dividing by zero. The product is taken in 128
    // bits so that it cannot overflow: with 1000 total and 333 available, 667 * 100 / 1000 gives
    // 66.
    if (read.dwTotalPhys != 0) {
        read.dwMemoryLoad = static_cast<DWORD>(
            (static_cast<unsigned __int128>(read.dwTotalPhys - read.dwAvailPhys) * 100) /
            read.dwTotalPhys);
    }
    *status = read;
}
