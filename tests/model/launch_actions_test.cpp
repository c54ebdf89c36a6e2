// The model's launch actions, each watched at the far end: the stand-in handler programs record
// the exact argument vector they were started with, and the phone's call log the number dialled.
// The address or number always arrives as one argument, whatever it holds.
#include "model/system_model.h"

#include "ce/kernel/module.h"
#include "platform/program_start.h"
#include "platform/registry.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/game_base.h"
#include "tests/support/launch_record.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::Launch;

constexpr const char* parleo_key = "HKEY_LOCAL_MACHINE\\Software\\Apps\\TALO Parleo";

class LaunchActionsTest : public ::testing::Test {
protected:
    LaunchActionsTest() {
        for (const char* program : {"Windows/iexplore.exe", "Windows/Tmail.exe",
                                    "Windows/poutlook.exe", "Windows/notes.exe"}) {
            test::install_recorder(device, program);
        }
    }

    // Runs the action under a shell Application; true when it left the frame loop asleep.
    bool suspends(const std::function<void()>& action) {
        auto application = std::make_unique<Application>(u"Hearthpane");
        action();
        return application->game().suspended();
    }

    // The start the action made: it must be the only new one.
    Launch launched_by(const std::function<void()>& action) {
        const std::size_t before = test::recorded_launches(device).size();
        action();
        const auto launches = test::wait_for_launches(device, before + 1);
        EXPECT_EQ(launches.size(), before + 1);
        return launches.size() > before ? launches.back() : Launch{};
    }

    std::string call_log() {
        std::ifstream in(device.host("Temp/phone_calls.txt"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    SystemModel model{GetModuleHandleW(nullptr)};
};

TEST_F(LaunchActionsTest, ACallGoesOutOnThePhoneWithTheNumberAsDialled) {
    bool placed = false;
    EXPECT_TRUE(suspends([&] { placed = model.make_call(u"+1 (555) 0100"); }));
    EXPECT_TRUE(placed);
    EXPECT_EQ(call_log(), "+1 (555) 0100\n");

    // What a phone cannot dial is refused by it and reaches nothing else.
    EXPECT_FALSE(model.make_call(u"123; rm -rf /"));
    EXPECT_FALSE(model.make_phone_call(u"$(reboot)"));
    EXPECT_EQ(call_log(), "+1 (555) 0100\n");

    test::ScopedEnv absent("CE_PHONE", "absent");
    EXPECT_FALSE(model.make_call(u"123"));
    EXPECT_EQ(call_log(), "+1 (555) 0100\n");
    EXPECT_TRUE(test::recorded_launches(device).empty());
}

TEST_F(LaunchActionsTest, AnSmsGoesToTheChatProgramWhenInstalledWithoutSleepingTheShell) {
    ASSERT_TRUE(reg_set_string(parleo_key, u"InstallDir", u"\\Program Files\\Parleo"));
    test::install_recorder(device, "Program Files/Parleo/Parleo.exe");
    bool slept = true;
    const Launch launch =
        launched_by([&] { slept = suspends([&] { model.send_sms(u"+1 555 \"0100\" ; x"); }); });
    EXPECT_FALSE(slept);
    EXPECT_EQ(launch, (Launch{"Parleo.exe", "open:+1 555 \"0100\" ; x"}));
}

TEST_F(LaunchActionsTest, WithoutTheChatProgramAnSmsOpensTheComposerOnTheSmsStore) {
    test::ScopedEnv stores("CE_MESSAGE_STORES", "ActiveSync,SMS");
    bool slept = false;
    const Launch launch =
        launched_by([&] { slept = suspends([&] { model.send_sms(u"+1 555 \"0100\" -x"); }); });
    EXPECT_TRUE(slept);
    EXPECT_EQ(launch, (Launch{"Tmail.exe", "-service \"SMS\" -to \"+1 555 0100 -x\" -body \"\""}));

    // The chat program's install folder without the program: the composer all the same.
    ASSERT_TRUE(reg_set_string(parleo_key, u"InstallDir", u"\\Program Files\\Parleo"));
    EXPECT_EQ(launched_by([&] { model.send_sms(u"123"); }),
              (Launch{"Tmail.exe", "-service \"SMS\" -to \"123\" -body \"\""}));
}

TEST_F(LaunchActionsTest, MailGoesToTheMailClientAsOneMailtoArgument) {
    bool slept = false;
    const Launch launch = launched_by(
        [&] { slept = suspends([&] { model.send_email(u"ann smith@example.com -x \"y\""); }); });
    EXPECT_TRUE(slept);
    EXPECT_EQ(launch, (Launch{"Tmail.exe", "mailto:ann smith@example.com -x \"y\""}));
}

TEST_F(LaunchActionsTest, OnlyWebPagesOpenInTheBrowser) {
    bool slept = false;
    EXPECT_EQ(launched_by([&] {
                  slept =
                      suspends([&] { model.open_web_page(u"https://example.com/a b?q=$(id)"); });
              }),
              (Launch{"iexplore.exe", "https://example.com/a b?q=$(id)"}));
    EXPECT_TRUE(slept);
    for (const char16_t* refused : {u"file:\\Windows\\poutlook.exe", u"javascript:alert(1)",
                                    u"mailto:ann@example.com", u"tel:123", u"ftp://example.com"}) {
        model.open_web_page(refused);
    }
    // The next page is the only start after the refused ones.
    EXPECT_EQ(launched_by([&] { model.open_web_page(u"HTTP://example.com"); }),
              (Launch{"iexplore.exe", "HTTP://example.com"}));
}

TEST_F(LaunchActionsTest, ProgramsAndShortcutsStartThroughExecuteFile) {
    std::u16string calendar;
    ASSERT_TRUE(model.calendar_path(calendar));
    EXPECT_EQ(launched_by([&] { EXPECT_TRUE(execute_file(calendar, u"")); }),
              (Launch{"poutlook.exe"}));

    std::ofstream(device.host("Windows/Start Menu/Programs/Notes.lnk"))
        << "24#\"\\Windows\\notes.exe\" -new";
    EXPECT_EQ(launched_by([&] { EXPECT_TRUE(execute_file(u"%programs%/Notes.lnk", u"")); }),
              (Launch{"notes.exe", "-new"}));

    for (auto [path, expected] :
         {std::pair{&SystemModel::activesync_path, u"\\windows\\repllog.exe"},
          std::pair{&SystemModel::camera_path, u"\\windows\\camera.exe"},
          std::pair{&SystemModel::browser_path, u"\\windows\\iexplore.exe"}}) {
        std::u16string out;
        EXPECT_TRUE((model.*path)(out));
        EXPECT_EQ(out, expected);
    }
}

} // namespace
