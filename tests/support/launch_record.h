// The starts recorded by argrecord.exe, the stand-in for the device's handler programs: installed
// under the names of the programs a test expects to start, it appends one line per start to
// \Temp\argrecord.txt (see tools/argrecord).
#pragma once

#include "tests/support/scratch_device.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

// The stand-in as the build made it.
inline std::filesystem::path built_argrecord() {
    return std::filesystem::path(HP_BIN_DIR).parent_path() / "device" / "Windows" / "argrecord.exe";
}

// Copies the stand-in to a device path written with '/' ("Windows/iexplore.exe").
inline void install_recorder(const ScratchDevice& device, const std::string& relative) {
    const auto target = device.host(relative);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(built_argrecord(), target,
                               std::filesystem::copy_options::overwrite_existing);
}

// One start: the program's file name, then every word of its argument vector after it.
using Launch = std::vector<std::string>;

inline std::vector<Launch> recorded_launches(const ScratchDevice& device) {
    std::vector<Launch> launches;
    std::ifstream in(device.host("Temp/argrecord.txt"));
    std::string line;
    while (std::getline(in, line)) {
        Launch launch(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\t') {
                launch.emplace_back();
            } else if (line[i] == '\\' && i + 1 < line.size()) {
                const char next = line[++i];
                launch.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
            } else {
                launch.back() += line[i];
            }
        }
        launches.push_back(std::move(launch));
    }
    return launches;
}

// The recorded starts once there are at least `count` of them (or after ten seconds).
inline std::vector<Launch> wait_for_launches(const ScratchDevice& device, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto launches = recorded_launches(device);
    while (launches.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        launches = recorded_launches(device);
    }
    return launches;
}

} // namespace test
