// The lock screen end to end: Lullwatch and Hearthpane as processes of their own, locked by a
// power change, drawn on the headless screen and released by a pen stroke on the slider.
#include "tests/shell/shell_device.h"
#include "tests/support/png_image.h"
#include "tests/support/user_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace shell_test;

constexpr const char* phone_key = "HKEY_LOCAL_MACHINE\\System\\State\\Phone";
constexpr const char* network_key = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Network";
constexpr const char* bluetooth_key = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Bluetooth";
constexpr const char* sounds_key = "HKEY_CURRENT_USER\\ControlPanel\\Sounds\\All";

struct Box {
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What changes from run to run is left out of the comparison with the golden picture: the texts
// of the clock, which follow the minute and the day (the big time with the day and the date below
// it, and the time in the middle of the status row), and the frame-time figures that a device
// with its log on shows in the top left corner. Everything else is compared pixel by pixel.
constexpr Box changing_boxes[] = {{0, 96, 480, 290}, {150, 0, 330, 48}, {0, 0, 160, 20}};
// Where the lock panel's slider rests on this screen.
constexpr Box slider_box{20, 508, 140, 588};

// How many pixels that `counted` takes differ between the pictures; the first one in where.
template <typename Counted>
std::size_t differing_pixels(const test::PngImage& shot, const test::PngImage& golden,
                             Counted counted, std::string& where) {
    if (shot.width != golden.width || shot.height != golden.height) {
        where = "sizes differ";
        return static_cast<std::size_t>(-1);
    }
    std::size_t different = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * shot.width + x;
            if (counted(x, y) &&
                test::rgb565_of(shot.pixels[at]) != test::rgb565_of(golden.pixels[at])) {
                if (different++ == 0) {
                    where = std::to_string(x) + ", " + std::to_string(y);
                }
            }
        }
    }
    return different;
}

// The frame-time figures of a device with its log on, in the top left corner.
constexpr Box frame_time_box{0, 0, 160, 20};

// A home screen whose icons draw the same every time: no clock, calendar or memory icon.
std::string stable_layout() {
    std::string bytes{7, 0, 0, 0};
    for (const char* type : {"plus", "phone", "sms", "task", "email", "battery", "profile"}) {
        bytes += std::string(4, '\0');
        bytes += static_cast<char>(std::strlen(type));
        for (const char* c = type; *c; ++c) {
            bytes += *c;
            bytes += '\0';
        }
        bytes += '\0';
    }
    return bytes;
}

bool unchanging(int x, int y) {
    for (const Box& box : changing_boxes) {
        if (box.holds(x, y)) {
            return false;
        }
    }
    return true;
}

class LockScreenDevice : public ShellDevice {
protected:
    LockScreenDevice() {
        // A device whose state draws the same every time.
        const fs::path supply = state_files / "power_supply" / "BAT0";
        fs::create_directories(supply);
        std::ofstream(supply / "type") << "Battery\n";
        std::ofstream(supply / "capacity") << "80\n";
        EXPECT_TRUE(reg_set_string(phone_key, u"Current Operator Name", u"Hearth Mobile"));
        EXPECT_TRUE(reg_set_dword(phone_key, u"Signal Strength Raw", 60));
        EXPECT_TRUE(reg_set_dword(network_key, u"Count", 1));
        EXPECT_TRUE(reg_set_string(network_key, u"Descriptions", u"GPRS"));
        EXPECT_TRUE(reg_set_dword(bluetooth_key, u"Count", 1));
        EXPECT_TRUE(reg_set_string(bluetooth_key, u"Descriptions", u"Headset"));
        EXPECT_TRUE(reg_set_dword(sounds_key, u"SoundType", 0));
        std::ofstream(device.host("Program Files/Hearthpane/pages.db"), std::ios::binary)
            << stable_layout();
    }

    std::string daemon_log() const { return log("Lullwatch.exe"); }

    std::optional<test::PngImage> screenshot() {
        const fs::path shot_file = device.host("Temp/shot.png");
        if (run_tool({"screenshot", shot_file.string()}) != 0) {
            return std::nullopt;
        }
        return test::read_png(shot_file);
    }
    std::optional<test::PngImage> golden(const std::string& name) const {
        return test::read_png(fs::path(HP_SOURCE_DIR) / "tests/shell/lock_screen" /
                              (name + ".png"));
    }
    // For a look at it, or to take it as the new golden picture after a deliberate change.
    void keep_shot(const std::string& name) {
        if (const char* folder = std::getenv("HP_SKIN_SHOTS")) {
            fs::copy_file(device.host("Temp/shot.png"), fs::path(folder) / (name + ".png"),
                          fs::copy_options::overwrite_existing);
        }
    }

    const fs::path state_files = device.host("state");
    test::ScopedEnv state{"CE_STATE_FILES", state_files.string()};
    // English texts and formats, and one font file for every face, so that the screen draws the
    // same on every machine.
    test::UserLanguage language{"en_US.UTF-8"};
    test::ScopedEnv font{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
};

TEST_F(LockScreenDevice, PowerLocksTheShellAndAStrokeOnTheSliderReleasesIt) {
    start(program("Lullwatch.exe"), {});
    ASSERT_TRUE(wait_for_log("WinMain 1\n", 1, "Lullwatch.exe")) << daemon_log();
    start_shell("run");
    ASSERT_TRUE(wait_for_log("WinMain 4\n")) << log();
    ASSERT_NE(shell_window(), nullptr);

    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    ASSERT_TRUE(wait_for_log("lock value=true\n")) << log();
    ASSERT_TRUE(wait_for_log("MESSAGE_RUNLOCKDONE\n", 1, "Lullwatch.exe")) << daemon_log();
    const std::optional<test::PngImage> locked = golden("locked-480x640");
    if (!locked) {
        // A first picture to look at and take as the golden one.
        std::this_thread::sleep_for(1s);
        screenshot();
        keep_shot("locked-480x640");
    }
    ASSERT_TRUE(locked.has_value()) << "no golden picture";
    std::size_t different = 0;
    std::string where;
    const bool shows_lock = eventually([&] {
        const auto shot = screenshot();
        different = shot ? differing_pixels(*shot, *locked, unchanging, where) : 1;
        return different == 0;
    });
    keep_shot("locked-480x640");
    ASSERT_TRUE(shows_lock) << different << " pixels differ, the first at " << where;

    // From the slider's middle to the right edge: past three quarters of the width.
    ASSERT_EQ(run_tool({"stroke", "80", "548", "300", "548", "460", "548"}), 0);
    ASSERT_TRUE(wait_for_log("remove_modal_form done\n")) << log();
    ASSERT_TRUE(wait_for_log("MESSAGE_RUNLOCKEXIT\n", 1, "Lullwatch.exe")) << daemon_log();
    // The icon pages show where the slider was.
    const auto in_slider_box = [](int x, int y) { return slider_box.holds(x, y); };
    const std::size_t box_pixels = 120 * 80;
    EXPECT_TRUE(eventually([&] {
        const auto shot = screenshot();
        return shot && differing_pixels(*shot, *locked, in_slider_box, where) > box_pixels / 2;
    }));
    // And the whole home screen is back as it was before the lock.
    const std::optional<test::PngImage> unlocked = golden("unlocked-480x640");
    if (!unlocked) {
        std::this_thread::sleep_for(1s);
        screenshot();
        keep_shot("unlocked-480x640");
    }
    ASSERT_TRUE(unlocked.has_value()) << "no golden picture";
    const auto outside_frame_time = [](int x, int y) { return !frame_time_box.holds(x, y); };
    const bool shows_home = eventually([&] {
        const auto shot = screenshot();
        different = shot ? differing_pixels(*shot, *unlocked, outside_frame_time, where) : 1;
        return different == 0;
    });
    keep_shot("unlocked-480x640");
    EXPECT_TRUE(shows_home) << different << " pixels differ, the first at " << where;
    // The slider did it: the daemon handed no word that releases the lock.
    EXPECT_EQ(log().find("on_other_instance_started1:lockoff"), std::string::npos) << log();
    EXPECT_EQ(daemon_log().find("MESSAGE_RUNTOUCH"), std::string::npos) << daemon_log();

    // No longer locked, the daemon locks the shell again at the next power change.
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    EXPECT_TRUE(wait_for_log("MESSAGE_RUNLOCKDONE\n", 2, "Lullwatch.exe")) << daemon_log();
}

} // namespace
