// The model's device-state readers over the registry's state values and the host's battery and
// memory files, the day of the week, and the sound mode through the sound functions bound at
// program start.
#include "model/system_model.h"

#include "ce/kernel/module.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";
// SoundType under this key holds the sound mode in a numbering of its own: mode 1 is stored as 2
// and mode 2 as 3.
constexpr const char* sounds = "HKEY_CURRENT_USER\\ControlPanel\\Sounds\\All";
constexpr const char* email = "HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread";
constexpr const char* sms = "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";
// Missed calls are read from the user's key, signal strength and operator name from the machine's.
// A missed-call count placed under phone is expected to give 0.
constexpr const char* user_phone = "HKEY_CURRENT_USER\\System\\State\\Phone";
constexpr const char* phone = "HKEY_LOCAL_MACHINE\\System\\State\\Phone";
constexpr const char* network = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Network";
constexpr const char* bluetooth = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Bluetooth";
constexpr const char* desktop = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Desktop";

// One device state: what the device holds, and what a reader then gives.
struct StateCase {
    const char* what;
    std::function<void(const fs::path& state_files)> arrange;
    std::function<double(SystemModel&)> read;
    double expected;
};

// Lays out a supply the way Linux shows it under sysfs. The capacity is text, so that a case can
// write something that is no number.
void battery(const fs::path& state_files, const std::string& capacity) {
    const fs::path supply = state_files / "power_supply" / "BAT0";
    fs::create_directories(supply);
    std::ofstream(supply / "type") << "Battery\n";
    std::ofstream(supply / "capacity") << capacity << "\n";
}

// Returns the step instead of running it, since the value must be set after the case's own device
// exists. The lambda returns void, as ASSERT_TRUE requires; a failure there leaves the lambda but
// not the test.
auto dword(const char* key, const char16_t* name, DWORD value) {
    return [=](const fs::path&) { ASSERT_TRUE(reg_set_dword(key, name, value)); };
}

auto text(const char* key, const char16_t* name, const char16_t* value) {
    return [=](const fs::path&) { ASSERT_TRUE(reg_set_string(key, name, value)); };
}

// Both steps are captured by value, because the parameters are gone when the returned lambda runs.
auto both(std::function<void(const fs::path&)> first, std::function<void(const fs::path&)> second) {
    return [=](const fs::path& state_files) {
        first(state_files);
        second(state_files);
    };
}

const auto nothing = [](const fs::path&) {};

double physical_load(SystemModel& model) {
    // A load cannot be -1, so a result that memory_load did not write fails the comparison.
    double physical = -1;
    double virtual_memory = -1;
    model.memory_load(physical, virtual_memory);
    return physical;
}

double virtual_load(SystemModel& model) {
    double physical = -1;
    double virtual_memory = -1;
    const double result = model.memory_load(physical, virtual_memory);
    EXPECT_EQ(result, virtual_memory);
    return virtual_memory;
}

TEST(DeviceState, ReadersGiveTheDevicesValuesAndTheirDefaults) {
    const auto battery_level = [](SystemModel& model) { return model.battery_level(); };
    const auto email_count = [](SystemModel& model) { return double(model.unread_email_count()); };
    const auto sms_count = [](SystemModel& model) { return double(model.unread_sms_count()); };
    const auto missed = [](SystemModel& model) { return double(model.missed_call_count()); };
    const auto signal = [](SystemModel& model) { return model.signal_strength(); };
    const auto on_network = [](SystemModel& model) { return double(model.network_connected()); };
    const auto on_bluetooth = [](SystemModel& model) {
        return double(model.bluetooth_connected());
    };
    const auto on_desktop = [](SystemModel& model) { return double(model.desktop_connected()); };
    const auto percent = [](double fraction) { return std::trunc(fraction * 100); };

    // The table fixes the defaults. A battery level that cannot be had is 2.55 and not 0, so a
    // caller cannot assume at most 1. A value of the wrong registry type counts as missing: the
    // string "3" gives 0 unread mails. A connection is up when Count is a number above 0 and
    // Descriptions is a string that is not empty; one without the other gives 0.
    const StateCase cases[] = {
        {"battery at 87%", [](const fs::path& f) { battery(f, "87"); }, battery_level, 0.87},
        {"battery without information", [](const fs::path& f) { battery(f, "unknown"); },
         battery_level, 2.55},
        {"no battery at all", nothing, battery_level, 2.55},
        {"memory in use, rounded down",
         [](const fs::path& f) {
             // 1000 - 244 = 756 kB in use are 75.6 percent, which percent cuts to 75.
             std::ofstream(f / "meminfo") << "MemTotal: 1000 kB\nMemAvailable: 244 kB\n"
                                          << "CommitLimit: 2000 kB\nCommitted_AS: 1500 kB\n";
         },
         [&](SystemModel& model) { return percent(physical_load(model)); }, 75},
        {"virtual memory in use",
         [](const fs::path& f) {
             // The virtual load comes from the commit figures, 1500 / 2000 = 0.75; MemTotal and
             // MemAvailable play no part in it.
             std::ofstream(f / "meminfo") << "MemTotal: 1000 kB\nMemAvailable: 244 kB\n"
                                          << "CommitLimit: 2000 kB\nCommitted_AS: 1500 kB\n";
         },
         virtual_load, 0.75},
        {"memory unreadable", nothing, physical_load, 0.0},
        {"unread e-mail", dword(email, u"Count", 3), email_count, 3},
        {"unread e-mail missing", nothing, email_count, 0},
        {"unread e-mail as a string", text(email, u"Count", u"3"), email_count, 0},
        {"unread SMS", dword(sms, u"Count", 2), sms_count, 2},
        {"missed calls", dword(user_phone, u"Missed Call Count", 4), missed, 4},
        {"missed calls on the machine's key", dword(phone, u"Missed Call Count", 4), missed, 0},
        {"signal", dword(phone, u"Signal Strength Raw", 73), signal, 0.73},
        {"signal missing", nothing, signal, 0.0},
        {"signal as a string", text(phone, u"Signal Strength Raw", u"73"), signal, 0.0},
        {"network up", both(dword(network, u"Count", 1), text(network, u"Descriptions", u"GPRS")),
         on_network, 1},
        {"network counted without description",
         both(dword(network, u"Count", 1), text(network, u"Descriptions", u"")), on_network, 0},
        {"network described without count",
         both(dword(network, u"Count", 0), text(network, u"Descriptions", u"GPRS")), on_network, 0},
        {"network description of another type",
         both(dword(network, u"Count", 1), dword(network, u"Descriptions", 7)), on_network, 0},
        {"network count as a string",
         both(text(network, u"Count", u"1"), text(network, u"Descriptions", u"GPRS")), on_network,
         0},
        {"network missing", nothing, on_network, 0},
        {"bluetooth up",
         both(dword(bluetooth, u"Count", 2), text(bluetooth, u"Descriptions", u"Headset")),
         on_bluetooth, 1},
        {"bluetooth counted without description", dword(bluetooth, u"Count", 2), on_bluetooth, 0},
        {"desktop up", both(dword(desktop, u"Count", 1), text(desktop, u"Descriptions", u"USB")),
         on_desktop, 1},
        {"desktop is not the network",
         both(dword(network, u"Count", 1), text(network, u"Descriptions", u"GPRS")), on_desktop, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case, so that no registry value of one case is seen by the next.
        test::ScratchDevice device;
        const fs::path state_files = device.host("state");
        fs::create_directories(state_files);
        // The readers take battery and memory from this folder, so the results do not depend on
        // the machine that runs the test. It has to be set before the reader is called.
        test::ScopedEnv files("CE_STATE_FILES", state_files.string());
        c.arrange(state_files);
        SystemModel model(GetModuleHandleW(nullptr));
        EXPECT_DOUBLE_EQ(c.read(model), c.expected);
    }
}

TEST(DeviceState, TheOperatorNameFallsBackWhenTheDeviceHasNone) {
    test::ScratchDevice device;
    SystemModel model(GetModuleHandleW(nullptr));
    std::u16string name = u"old";
    // The fallback goes into name as well as into the return value, replacing the old text.
    EXPECT_EQ(model.operator_name(name, u"No Service"), u"No Service");
    EXPECT_EQ(name, u"No Service");

    ASSERT_TRUE(reg_set_dword(phone, u"Current Operator Name", 5));
    EXPECT_EQ(model.operator_name(name, u"No Service"), u"No Service");

    ASSERT_TRUE(reg_set_string(phone, u"Current Operator Name", u"Telco One"));
    // The same model sees the new value, so the name is read anew at each call and not kept.
    EXPECT_EQ(model.operator_name(name, u"No Service"), u"Telco One");
    EXPECT_EQ(name, u"Telco One");
}

TEST(DeviceState, DaysOfTheWeekCountFromMonday) {
    struct Day {
        int year, month, day, expected;
    };
    // 0 is Monday and 6 is Sunday. The dates cover leap days and century years: 2000 has a 29
    // February, while in 1900 and 2100 the day before 1 March is the 28th, so the century
    // exception matters there.
    const Day days[] = {
        {2006, 1, 1, 6},  {2006, 1, 2, 0}, {2005, 12, 31, 5}, {2008, 2, 29, 4},  {2008, 3, 1, 5},
        {2000, 2, 29, 1}, {1900, 3, 1, 3}, {2100, 3, 1, 0},   {2026, 12, 31, 3}, {1601, 1, 1, 0},
    };
    for (const auto& d : days) {
        EXPECT_EQ(SystemModel::day_of_week(d.year, d.month, d.day), d.expected)
            << d.year << "-" << d.month << "-" << d.day;
    }
    test::ScratchDevice device;
    SystemModel model(GetModuleHandleW(nullptr));
    const int today = model.day_of_week();
    // Today's date is not fixed, so the range is all that can be checked.
    EXPECT_GE(today, 0);
    EXPECT_LE(today, 6);
}

TEST(DeviceState, TheSoundModeIsSetAndReadBackThroughTheSoundFunctions) {
    test::ScratchDevice device;
    SystemModel model(GetModuleHandleW(nullptr));
    struct Mode {
        int set;
        DWORD stored;
        int read;
    };
    // Modes 0, 1 and 2 are stored as 0, 2 and 3. Other requests, here 5 and -1, end as mode 2 and
    // not as an error.
    for (const Mode mode :
         {Mode{0, 0, 0}, Mode{1, 2, 1}, Mode{2, 3, 2}, Mode{5, 3, 2}, Mode{-1, 3, 2}}) {
        // 99 is none of the expected values, so finding it afterwards would show that the mode was
        // not written.
        ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 99));
        model.set_sound_mode(mode.set);
        DWORD stored = 99;
        EXPECT_TRUE(reg_get_dword(sounds, u"SoundType", stored));
        EXPECT_EQ(stored, mode.stored) << mode.set;
        EXPECT_EQ(model.sound_mode(), mode.read) << mode.set;
    }

    // A sound file rings; the type read goes to the log.
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 1));
    // In the cases above set_sound_mode stores no 1, but reading has to cope with it: it counts as
    // mode 0.
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 1));
    EXPECT_EQ(model.sound_mode(), 0);
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 2));
    EXPECT_EQ(model.sound_mode(), 1);
    // The log is switched off before its text is read. It was switched on only after the loop
    // above, so the two reads here account for the whole text.
    ASSERT_TRUE(reg_set_dword(talo, u"Log", 0));
    get_log();
    EXPECT_EQ(test::log_text(device, "model_tests"), "SndGetSound 1\nSndGetSound 2\n");
}

// The sound functions are bound as the program starts, so a device without them needs a program
// started on it.
TEST(DeviceState, WithoutTheSoundFunctionsTheModeIsSilentAndNothingIsSet) {
    test::ScratchDevice device;
    // Runs the probe with a mode to set and gives its first line of output. A program that prints
    // nothing within 20 seconds gives "no output", which fails the comparison instead of blocking
    // the test.
    const auto probe = [](const char* mode) {
        test::SpawnedProcess program(test::test_program("sound_mode_probe"), {mode});
        const auto line = program.read_line(20s);
        EXPECT_EQ(program.wait(20s), 0);
        return line.value_or("no output");
    };
    EXPECT_EQ(probe("1"), "mode 1");
    DWORD stored = 99;
    EXPECT_TRUE(reg_get_dword(sounds, u"SoundType", stored));
    EXPECT_EQ(stored, 2u);

    // A working set would store 2 for mode 1, so starting from 0 makes a write visible: the value
    // must still be 0 at the end.
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 0));
    // The probe takes over the environment when it starts, so this has to stand before the call.
    test::ScopedEnv absent("CE_SOUND", "absent");
    EXPECT_EQ(probe("1"), "mode 2");
    EXPECT_TRUE(reg_get_dword(sounds, u"SoundType", stored));
    EXPECT_EQ(stored, 0u);
}

} // namespace
