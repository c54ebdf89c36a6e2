/*
 * Builds a complete power status from the host's supply folders and copies as much of it as the
 * caller has room for. read_power_status starts from "unknown" and "no battery", then walks the
 * supplies in name order: read_battery overwrites the battery fields, while mains and USB supplies
 * settle the line status. An attribute that cannot be read comes back as nothing, and its field
 * then shows unknown or 0. No state is kept between calls.
 */
#include "ce/kernel/power_status.h"

#include "ce/device/state_files.h"
#include "ce/kernel/last_error.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace ce {
namespace {

namespace fs = std::filesystem;

// The first line of one attribute file of a supply, without its line end.
std::optional<std::string> attribute(const fs::path& supply, const char* name) {
    std::ifstream in(supply / name);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::nullopt;
    }
    return line;
}

// The whole line must be one decimal number: "-350000" is taken, while "42%", " 42", "+42" and a
// value too large for long long give nothing.
std::optional<long long> number_attribute(const fs::path& supply, const char* name) {
    const auto text = attribute(supply, name);
    if (!text) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<fs::path> supplies() {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator entry(power_supply_folder(), error), end; !error && entry != end;
         entry.increment(error)) {
        found.push_back(entry->path());
    }
    // Directory order is unspecified; sorting keeps the choice of the main battery the same from
    // call to call. The order is by character, so "BAT10" comes before "BAT2".
    std::sort(found.begin(), found.end());
    return found;
}

BYTE chemistry_of(const std::string& technology) {
    if (technology == "Li-ion") {
        return BATTERY_CHEMISTRY_LION;
    }
    if (technology == "Li-poly") {
        return BATTERY_CHEMISTRY_LIPOLY;
    }
    if (technology == "NiMH") {
        return BATTERY_CHEMISTRY_NIMH;
    }
    if (technology == "NiCd") {
        return BATTERY_CHEMISTRY_NICD;
    }
    return BATTERY_CHEMISTRY_UNKNOWN;
}

BYTE charge_flag(const fs::path& battery, BYTE percent) {
    BYTE flag = 0;
    // Tested first, since the unknown mark is 255 and would otherwise pass for a high charge.
    // After it, 5 is critical, 6 to 33 low and 34 upwards high.
    if (percent == BATTERY_PERCENTAGE_UNKNOWN) {
        flag = BATTERY_FLAG_UNKNOWN;
    } else if (percent <= 5) {
        flag = BATTERY_FLAG_CRITICAL;
    } else if (percent <= 33) {
        flag = BATTERY_FLAG_LOW;
    } else {
        flag = BATTERY_FLAG_HIGH;
    }
    if (attribute(battery, "status") == "Charging") {
        // The unknown flag has all bits set and would swallow the charging bit, so it is dropped:
        // unknown gives 0x08 alone, and 20 percent gives 0x02 | 0x08 = 0x0A.
        flag = static_cast<BYTE>((flag == BATTERY_FLAG_UNKNOWN ? 0 : flag) | BATTERY_FLAG_CHARGING);
    }
    return flag;
}

// Microunits (the host's) to milliunits (the device's), as a 32-bit pattern.
DWORD milli(std::optional<long long> micro) {
    // Division cuts towards zero: -350499 becomes -350, stored as 0xFFFFFEA2. A missing value
    // gives 0, which the caller cannot tell from a measured zero.
    return micro ? static_cast<DWORD>(static_cast<std::int32_t>(*micro / 1000)) : 0;
}

void read_battery(const fs::path& battery, SYSTEM_POWER_STATUS_EX2& status) {
    const auto capacity = number_attribute(battery, "capacity");
    // The range is checked before narrowing to a byte; 300 would otherwise turn into 44.
    status.BatteryLifePercent = capacity && *capacity >= 0 && *capacity <= 100
                                    ? static_cast<BYTE>(*capacity)
                                    : BATTERY_PERCENTAGE_UNKNOWN;
    // Needs the percentage set just above. It also replaces the "no battery" flag, even when the
    // battery's capacity cannot be read.
    status.BatteryFlag = charge_flag(battery, status.BatteryLifePercent);
    // The upper bound keeps the value within 32 bits and apart from the unknown mark. A time
    // outside the range leaves the mark that read_power_status put there.
    if (const auto seconds = number_attribute(battery, "time_to_empty_now");
        seconds && *seconds >= 0 && *seconds < BATTERY_LIFE_UNKNOWN) {
        status.BatteryLifeTime = static_cast<DWORD>(*seconds);
    }
    status.BatteryVoltage = milli(number_attribute(battery, "voltage_now"));
    status.BatteryCurrent = milli(number_attribute(battery, "current_now"));
    status.BatteryAverageCurrent = milli(number_attribute(battery, "current_avg"));
    if (const auto temperature = number_attribute(battery, "temp")) {
        status.BatteryTemperature = static_cast<DWORD>(static_cast<std::int32_t>(*temperature));
    }
    status.BatteryChemistry = chemistry_of(attribute(battery, "technology").value_or(""));
}

SYSTEM_POWER_STATUS_EX2 read_power_status() {
    // Zeroes the record first, so that fields not set below, such as the reserved bytes and the
    // backup voltage, reach the caller as 0.
    SYSTEM_POWER_STATUS_EX2 status{};
    status.ACLineStatus = AC_LINE_UNKNOWN;
    status.BatteryFlag = BATTERY_FLAG_NO_BATTERY;
    status.BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status.BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
    status.BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BatteryChemistry = BATTERY_CHEMISTRY_UNKNOWN;
    bool have_battery = false;
    for (const auto& supply : supplies()) {
        const auto type = attribute(supply, "type");
        // Later batteries match neither branch and are ignored.
        if (type == "Battery" && !have_battery) {
            have_battery = true;
            read_battery(supply, status);
        } else if (type == "Mains" || type == "USB") {
            const auto online = number_attribute(supply, "online");
            if (online == 1) {
                // Online wins in either order: a supply at 0 does not undo an earlier one at 1,
                // and one at 1 overrides an earlier 0. Without a readable 0 or 1 the line stays
                // unknown.
                status.ACLineStatus = AC_LINE_ONLINE;
            } else if (online == 0 && status.ACLineStatus != AC_LINE_ONLINE) {
                status.ACLineStatus = AC_LINE_OFFLINE;
            }
        }
    }
    return status;
}

} // namespace
} // namespace ce

DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL) {
    if (status == nullptr || length == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto read = ce::read_power_status();
    // A shorter length gets the record's beginning: with 4, only the first four bytes are written
    // and the rest of the caller's record stays as it was.
    const DWORD filled = std::min<DWORD>(length, sizeof(read));
    std::memcpy(status, &read, filled);
    return filled;
}
