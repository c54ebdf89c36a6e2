/*
 * Both paths hang on one environment variable: with CE_STATE_FILES=/tmp/x they are
 * /tmp/x/power_supply and /tmp/x/meminfo.
 */
#include "ce/device/state_files.h"

#include <cstdlib>

namespace ce {
namespace {

// An empty variable counts as unset; joined as it is, it would give the relative path
// "power_supply".
const char* state_files_setting() {
    const char* folder = std::getenv("CE_STATE_FILES");
    return folder != nullptr && *folder != 0 ? folder : nullptr;
}

} // namespace

std::filesystem::path power_supply_folder() {
    if (const char* folder = state_files_setting()) {
        return std::filesystem::path(folder) / "power_supply";
    }
    return "/sys/class/power_supply";
}

std::filesystem::path meminfo_file() {
    if (const char* folder = state_files_setting()) {
        return std::filesystem::path(folder) / "meminfo";
    }
    return "/proc/meminfo";
}

} // namespace ce
