// The stand-in program and the icons running programs show (its own and the stock ones of
// outres.dll and ceshell.dll), copied from the built device's Windows folder into a test device's.
#pragma once

#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test {

inline void install_program_icons(const std::filesystem::path& built_windows,
                                  const std::filesystem::path& windows) {
    namespace fs = std::filesystem;
    for (const char* name : {"outres.dll", "ceshell.dll", "standin.exe.res"}) {
        fs::copy(built_windows / name, windows / name,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

inline void install_standin(const std::filesystem::path& built_windows,
                            const std::filesystem::path& windows) {
    namespace fs = std::filesystem;
    fs::copy_file(built_windows / "standin.exe", windows / "standin.exe",
                  fs::copy_options::overwrite_existing);
    install_program_icons(built_windows, windows);
}

// Starts the device's stand-in with that window class and title (and further options), keeps it
// among the programs and waits until its window exists.
inline SpawnedProcess& start_standin(std::vector<std::unique_ptr<SpawnedProcess>>& programs,
                                     const std::filesystem::path& windows,
                                     const std::string& window_class, const std::string& title,
                                     const std::vector<std::string>& options = {}) {
    using namespace std::chrono_literals;
    std::vector<std::string> args = {"--class", window_class, "--title", title};
    args.insert(args.end(), options.begin(), options.end());
    auto& process =
        *programs.emplace_back(std::make_unique<SpawnedProcess>(windows / "standin.exe", args));
    EXPECT_TRUE(process.started());
    EXPECT_EQ(process.read_line(20s), "ready") << window_class << " " << title;
    return process;
}

} // namespace test
