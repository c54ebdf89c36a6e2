/*
 * Points the emulated device's state files at a scratch folder through CE_STATE_FILES, writes
 * power supply attributes and a meminfo text there, and checks what GetSystemPowerStatusEx2 and
 * GlobalMemoryStatus make of them. The table-driven tests rewrite the files and call again within
 * one process, so they also require that nothing is remembered from an earlier call. They fill the
 * record with 0xAB first, so that a field left unwritten cannot pass for a zero. The last test
 * stands outside the fixture because it needs the variable unset and reads the real host.
 */
#include "ce/kernel/memory_status.h"
#include "ce/kernel/power_status.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of host state files made the device's CE_STATE_FILES while the fixture lives.
class DeviceStateTest : public ::testing::Test {
protected:
    DeviceStateTest()
        : folder(device.host("state")) {
        // Copied into a string before the variable is changed, since the pointer from getenv may
        // not survive setenv.
        if (const char* previous = std::getenv("CE_STATE_FILES")) {
            previous_ = previous;
        }
        fs::create_directories(folder);
        ::setenv("CE_STATE_FILES", folder.c_str(), 1);
    }
    ~DeviceStateTest() override {
        if (previous_) {
            ::setenv("CE_STATE_FILES", previous_->c_str(), 1);
        } else {
            ::unsetenv("CE_STATE_FILES");
        }
    }

    // One supply with its attribute files.
    void supply(const std::string& name, const std::map<std::string, std::string>& attributes) {
        // Laid out as the host does it: one folder per supply, one small file per attribute, the
        // value followed by a newline.
        const fs::path path = folder / "power_supply" / name;
        fs::create_directories(path);
        for (const auto& [attribute, value] : attributes) {
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the status is read.
            std::ofstream(path / attribute) << value << "\n";
        }
    }

    // Opening for output truncates, so each call replaces the whole former text.
    void meminfo(const std::string& text) { std::ofstream(folder / "meminfo") << text; }

    // Must stay declared before the folder, whose path is made from it during construction.
    test::ScratchDevice device;
    fs::path folder;

private:
    // Empty when the variable was not set at all, which the destructor restores by unsetting
    // rather than by setting an empty value.
    std::optional<std::string> previous_;
};

struct PowerCase {
    const char* what;
    std::map<std::string, std::string> battery; // empty: no battery supply
    // Without a value no mains supply is written and the line status is unknown; 0 is a supply
    // that is there but offline.
    std::optional<int> mains_online;
    BYTE ac_line;
    BYTE flag;
    BYTE percent;
};

// Each case is one set of supplies. The flag follows the capacity: 87 and 100 are high, 20 is low,
// 3 is critical, and charging is added as a further bit. The odd capacities must be refused as a
// whole: "87%" is not read as 87, and although "255" and "-1" would both end up as the byte 255,
// the unknown flag shows that they were not taken as readings.
TEST_F(DeviceStateTest, ThePowerStatusReadsTheHostsSupplies) {
    const PowerCase cases[] = {
        {"discharging",
         {{"type", "Battery"}, {"capacity", "87"}, {"status", "Discharging"}},
         0,
         AC_LINE_OFFLINE,
         BATTERY_FLAG_HIGH,
         87},
        {"charging on mains",
         {{"type", "Battery"}, {"capacity", "20"}, {"status", "Charging"}},
         1,
         AC_LINE_ONLINE,
         BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING,
         20},
        {"critical",
         {{"type", "Battery"}, {"capacity", "3"}},
         std::nullopt,
         AC_LINE_UNKNOWN,
         BATTERY_FLAG_CRITICAL,
         3},
        {"full",
         {{"type", "Battery"}, {"capacity", "100"}},
         1,
         AC_LINE_ONLINE,
         BATTERY_FLAG_HIGH,
         100},
        {"no capacity", {{"type", "Battery"}}, 1, AC_LINE_ONLINE, BATTERY_FLAG_UNKNOWN, 255},
        {"capacity 255",
         {{"type", "Battery"}, {"capacity", "255"}},
         1,
         AC_LINE_ONLINE,
         BATTERY_FLAG_UNKNOWN,
         255},
        {"capacity -1",
         {{"type", "Battery"}, {"capacity", "-1"}},
         1,
         AC_LINE_ONLINE,
         BATTERY_FLAG_UNKNOWN,
         255},
        {"capacity text",
         {{"type", "Battery"}, {"capacity", "87%"}},
         1,
         AC_LINE_ONLINE,
         BATTERY_FLAG_UNKNOWN,
         255},
        {"no battery", {}, 1, AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, 255},
        {"nothing at all", {}, std::nullopt, AC_LINE_UNKNOWN, BATTERY_FLAG_NO_BATTERY, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Supplies of the case before would otherwise remain, and "no battery" would still find
        // BAT0.
        fs::remove_all(folder / "power_supply");
        if (!c.battery.empty()) {
            supply("BAT0", c.battery);
        }
        if (c.mains_online) {
            supply("AC", {{"type", "Mains"}, {"online", std::to_string(*c.mains_online)}});
        }
        SYSTEM_POWER_STATUS_EX2 status;
        std::memset(&status, 0xAB, sizeof(status));
        // The result is the number of bytes filled, here the full record.
        ASSERT_EQ(GetSystemPowerStatusEx2(&status, sizeof(status), TRUE), sizeof(status));
        EXPECT_EQ(status.ACLineStatus, c.ac_line);
        EXPECT_EQ(status.BatteryFlag, c.flag);
        EXPECT_EQ(status.BatteryLifePercent, c.percent);
        EXPECT_EQ(status.BackupBatteryLifePercent, BATTERY_PERCENTAGE_UNKNOWN);
    }
}

TEST_F(DeviceStateTest, ThePowerStatusConvertsTheBatterysReadingsAndFillsOnlyWhatItIsGiven) {
    // The first battery in name order is the device's; a USB supply online also powers it.
    supply("BAT0", {{"type", "Battery"},
                    {"capacity", "64"},
                    {"voltage_now", "3850000"},
                    {"current_now", "-250000"},
                    {"temp", "312"},
                    {"time_to_empty_now", "7200"},
                    {"technology", "Li-ion"}});
    // Its capacity differs from BAT0's, so a wrong choice of battery would show as 10 instead of
    // 64.
    supply("BAT1", {{"type", "Battery"}, {"capacity", "10"}});
    supply("usb", {{"type", "USB"}, {"online", "1"}});
    // Mains is offline here, so the online status below can come only from the USB supply.
    supply("ac", {{"type", "Mains"}, {"online", "0"}});
    SYSTEM_POWER_STATUS_EX2 status{};
    ASSERT_EQ(GetSystemPowerStatusEx2(&status, sizeof(status), FALSE), sizeof(status));
    EXPECT_EQ(status.BatteryLifePercent, 64);
    EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
    // The host tells microvolts and microamperes, the record holds thousandths: 3850000 becomes
    // 3850 and -250000 becomes -250. Temperature and remaining seconds pass through unchanged.
    EXPECT_EQ(status.BatteryVoltage, 3850u);
    // The cast brings back the sign of a discharging current.
    EXPECT_EQ(static_cast<std::int32_t>(status.BatteryCurrent), -250);
    EXPECT_EQ(status.BatteryTemperature, 312u);
    EXPECT_EQ(status.BatteryLifeTime, 7200u);
    EXPECT_EQ(status.BatteryFullLifeTime, BATTERY_LIFE_UNKNOWN);
    EXPECT_EQ(status.BatteryChemistry, BATTERY_CHEMISTRY_LION);

    // A caller's shorter record: only its bytes are written.
    unsigned char bytes[sizeof(SYSTEM_POWER_STATUS_EX2) + 8];
    std::memset(bytes, 0x5A, sizeof(bytes));
    // Three bytes cover line status, flag and percent, so index 2 holds the 64 and index 3 must
    // keep its filler.
    EXPECT_EQ(GetSystemPowerStatusEx2(reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(bytes), 3, TRUE),
              3u);
    EXPECT_EQ(bytes[2], 64);
    EXPECT_EQ(bytes[3], 0x5A);
    EXPECT_EQ(GetSystemPowerStatusEx2(nullptr, sizeof(status), TRUE), 0u);
    EXPECT_EQ(GetSystemPowerStatusEx2(&status, 0, TRUE), 0u);
}

struct MemoryCase {
    const char* what;
    const char* meminfo; // null: no file
    // Sizes are in bytes, while the file counts in units of 1024.
    std::size_t total_phys;
    std::size_t avail_phys;
    // Percent of physical memory in use, rounded down: with 244 of 1000 available, 75.6 gives 75.
    DWORD load;
    std::size_t total_virtual;
    std::size_t avail_virtual;
};

// Available virtual memory is the commit limit less what is committed: 2000 - 1500 leaves 500,
// while 10 - 50 must stop at 0 and not wrap round. Without MemAvailable the sum of free, buffers
// and cached stands in: 500 + 100 + 400 = 1000. A line without its colon, without a number or in
// another unit counts as absent, and a total of 0 must give load 0 rather than a division by zero.
TEST_F(DeviceStateTest, TheMemoryStatusReadsTheHostsMeminfo) {
    constexpr std::size_t k = 1024;
    const MemoryCase cases[] = {
        {"available given",
         "MemTotal:       1000 kB\nMemFree:          100 kB\nMemAvailable:     244 kB\n"
         "SwapTotal:       500 kB\nSwapFree:         400 kB\nCommitLimit:     2000 kB\n"
         "Committed_AS:    1500 kB\nHugePages_Total:       0\n",
         1000 * k, 244 * k, 75, 2000 * k, 500 * k},
        {"older host without MemAvailable",
         "MemTotal: 2000 kB\nMemFree: 500 kB\nBuffers: 100 kB\nCached: 400 kB\n", 2000 * k,
         1000 * k, 50, 0, 0},
        {"overcommitted",
         "MemTotal: 100 kB\nMemAvailable: 0 kB\nCommitLimit: 10 kB\n"
         "Committed_AS: 50 kB\n",
         100 * k, 0, 100, 10 * k, 0},
        {"garbled lines", "MemTotal 1000 kB\nMemTotal: lots\nMemAvailable: 5 MB\n", 0, 0, 0, 0, 0},
        {"no file", nullptr, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets the case without a file find none; removing a missing file is no error.
        fs::remove(folder / "meminfo");
        if (c.meminfo != nullptr) {
            meminfo(c.meminfo);
        }
        MEMORYSTATUS status;
        std::memset(&status, 0xAB, sizeof(status));
        GlobalMemoryStatus(&status);
        EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
        EXPECT_EQ(status.dwTotalPhys, c.total_phys);
        EXPECT_EQ(status.dwAvailPhys, c.avail_phys);
        EXPECT_EQ(status.dwMemoryLoad, c.load);
        EXPECT_EQ(status.dwTotalVirtual, c.total_virtual);
        EXPECT_EQ(status.dwAvailVirtual, c.avail_virtual);
    }
    // The page file figures come from the swap lines, which the table does not check.
    meminfo("MemTotal: 1000 kB\nSwapTotal: 500 kB\nSwapFree: 400 kB\n");
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwTotalPageFile, 500 * k);
    EXPECT_EQ(status.dwAvailPageFile, 400 * k);
    // Has no result to check: the call only has to return.
    GlobalMemoryStatus(nullptr);
}

TEST(DeviceStateHostTest, WithoutTheSettingTheHostsOwnFilesAreRead) {
    const char* previous = std::getenv("CE_STATE_FILES");
    // An own copy, taken before unsetenv can invalidate the pointer.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    ::unsetenv("CE_STATE_FILES");
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    // The real figures vary from host to host, so only their bounds can be checked.
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    if (saved) {
        ::setenv("CE_STATE_FILES", saved->c_str(), 1);
    }
}

} // namespace
