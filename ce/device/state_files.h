// Where the device reads its battery and memory: the host's "/sys/class/power_supply" and
// "/proc/meminfo", or the folder named by CE_STATE_FILES, which stands for both (its
// "power_supply" sub-folder and its "meminfo" file) so that tests can set the readings.
#pragma once

#include <filesystem>

namespace ce {

// Read at every call.
std::filesystem::path power_supply_folder();
std::filesystem::path meminfo_file();

} // namespace ce
