#include "ce/kernel/memory_status.h"

#include "ce/device/state_files.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace ce {
namespace {

// "Name:   1234 kB" lines, in bytes.
std::map<std::string, std::size_t> read_meminfo() {
    std::map<std::string, std::size_t> values;
    std::ifstream in(meminfo_file());
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const auto start = line.find_first_not_of(' ', colon + 1);
        if (start == std::string::npos) {
            continue;
        }
        unsigned long long amount = 0;
        const char* first = line.data() + start;
        const char* last = line.data() + line.size();
        const auto [end, error] = std::from_chars(first, last, amount);
        if (error != std::errc()) {
            continue;
        }
        const std::string unit(end, last);
        const unsigned long long scale = unit == " kB" ? 1024 : unit.empty() ? 1 : 0;
        if (scale == 0 || amount > SIZE_MAX / scale) {
            continue;
        }
        values[line.substr(0, colon)] = static_cast<std::size_t>(amount * scale);
    }
    return values;
}

std::size_t value_or_zero(const std::map<std::string, std::size_t>& values, const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? 0 : found->second;
}

} // namespace
} // namespace ce

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (status == nullptr) {
        return;
    }
    const auto values = ce::read_meminfo();
    const auto value = [&](const char* name) { return ce::value_or_zero(values, name); };
    MEMORYSTATUS read{};
    read.dwLength = sizeof(MEMORYSTATUS);
    read.dwTotalPhys = value("MemTotal");
    read.dwAvailPhys = values.contains("MemAvailable")
                           ? value("MemAvailable")
                           : value("MemFree") + value("Buffers") + value("Cached");
    if (read.dwAvailPhys > read.dwTotalPhys) {
        read.dwAvailPhys = read.dwTotalPhys;
    }
    read.dwTotalPageFile = value("SwapTotal");
    read.dwAvailPageFile = std::min(value("SwapFree"), read.dwTotalPageFile);
    read.dwTotalVirtual = value("CommitLimit");
    const std::size_t committed = value("Committed_AS");
    read.dwAvailVirtual = committed < read.dwTotalVirtual ? read.dwTotalVirtual - committed : 0;
    if (read.dwTotalPhys != 0) {
        read.dwMemoryLoad = static_cast<DWORD>(
            (static_cast<unsigned __int128>(read.dwTotalPhys - read.dwAvailPhys) * 100) /
            read.dwTotalPhys);
    }
    *status = read;
}
