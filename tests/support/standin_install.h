// The stand-in program and the icons running programs show (its own and the stock ones of
// outres.dll and ceshell.dll), copied from the built device's Windows folder into a test device's.
#pragma once

#include <filesystem>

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

} // namespace test
