/*
 * Checks that an ApplicationBase holds the process's one scheduler just as long as it lives, that
 * a second one beside it ends the process, and that destroying it closes a bracket opened before
 * it was made. The smartphone tests then set CE_PLATFORM and compare the direct query with the
 * answer kept for the process. Each test makes its ScratchDevice first, and the log is read back
 * through it. Bodies that depend on state kept per process go through expect_runs_through.
 */
#include "skin_ui/app/application_base.h"

#include "ce/kernel/module.h"
#include "ce/user/window.h"
#include "platform/active_scheduler.h"
#include "platform/registry.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/smartphone.h"
#include "tests/support/device_log.h"
#include "tests/support/runs_through.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

void log_on() {
    // A failed ASSERT returns from this helper only, so the calling test would carry on with the
    // log off.
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
}

TEST(ApplicationBase, OwnsTheModuleHandleNamesAndTheScheduler) {
    test::ScratchDevice device;
    test::expect_runs_through(device, [&] {
        EXPECT_EQ(CActiveScheduler::instance(), nullptr);
        {
            ApplicationBase base(GetModuleHandleW(nullptr), u"Hearthpane");
            EXPECT_EQ(base.instance_handle(), GetModuleHandleW(nullptr));
            EXPECT_EQ(base.name(), u"Hearthpane");
            EXPECT_EQ(base.class_name(), u"TessaroClass_Hearthpane");
            ASSERT_NE(base.scheduler(), nullptr);
            EXPECT_EQ(base.scheduler(), CActiveScheduler::instance());
            char16_t class_name[64] = {};
            GetClassNameW(base.scheduler()->window(), class_name, 64);
            EXPECT_EQ(std::u16string(class_name), u"CActiveTessaroClass_Hearthpane");
        }
        // The inner scope has ended the first base by now, so its scheduler must no longer be
        // registered.
        EXPECT_EQ(CActiveScheduler::instance(), nullptr);
        // The registration went with the first one.
        ApplicationBase again(GetModuleHandleW(nullptr), u"Hearthpane");
        EXPECT_NE(again.scheduler(), nullptr);
    });
}

TEST(ApplicationBaseDeathTest, SecondOneInAProcessEndsIt) {
    test::ScratchDevice device;
    log_on();
    EXPECT_EXIT(
        {
            ApplicationBase first(nullptr, u"Hearthpane");
            ApplicationBase second(nullptr, u"Hearthpane");
        },
        testing::ExitedWithCode(0), "");
    const std::string text = test::log_text(device, "skin_ui_tests");
    const std::string line = "Gluck: Singleton is already instantiated @ Singleton::Singleton()\n";
    // Stops a shorter log here: the unsigned subtraction below would wrap and substr would throw.
    ASSERT_GE(text.size(), line.size()) << text;
    // Only the tail is compared, so the message must be the last thing logged, whatever came
    // before it.
    EXPECT_EQ(text.substr(text.size() - line.size()), line);
}

TEST(ApplicationBase, DestructionClosesABracketStillOpen) {
    test::ScratchDevice device;
    ::setenv("CE_DISPLAY", "headless", 1);
    // False means no running instance was found; the bracket this call opens stays open until base
    // is destroyed.
    ASSERT_FALSE(Application::show_running_instance_open_bracket(u"run", u"Hearthpane"));
    auto base = std::make_unique<ApplicationBase>(GetModuleHandleW(nullptr), u"Hearthpane");

    test::SpawnedProcess other(test::test_program("handshake_sender"), {"Hearthpane", "lock"});
    EXPECT_FALSE(other.read_line(300ms).has_value()); // waits for our bracket
    base.reset();
    // The sender's line may come only after the reset, which ties its release to the destructor.
    EXPECT_EQ(other.read_line(10s), "open 0");
    EXPECT_EQ(other.wait(10s), 1);
}

TEST(Smartphone, PlatformTypeIsComparedIgnoringCase) {
    test::ScratchDevice device;
    struct Case {
        const char* platform;
        bool smartphone;
    };
    for (const Case& c :
         {Case{"SmartPhone", true}, Case{"smartphone", true}, Case{"SMARTPHONE", true},
          Case{"PocketPC", false}, Case{"SmartPhone2", false}, Case{"Smart Phone", false}}) {
        SCOPED_TRACE(c.platform);
        ::setenv("CE_PLATFORM", c.platform, 1);
        EXPECT_EQ(static_capability_is_smartphone(), c.smartphone);
    }
    ::unsetenv("CE_PLATFORM");
    EXPECT_FALSE(static_capability_is_smartphone());
}

TEST(Smartphone, AnswerIsLoggedAndKeptForTheProcess) {
    test::ScratchDevice device;
    // Asked in a process of its own: any earlier test of this one may have asked already.
    test::expect_runs_through(device, [&] {
        log_on();
        ::setenv("CE_PLATFORM", "SmartPhone", 1);
        EXPECT_TRUE(is_smartphone());
        ::setenv("CE_PLATFORM", "PocketPC", 1);
        // The first answer stands although the platform has changed; the direct query below sees
        // the change.
        EXPECT_TRUE(is_smartphone());
        EXPECT_FALSE(static_capability_is_smartphone());
        ::unsetenv("CE_PLATFORM");
        // Three calls leave two lines: the second is_smartphone() answers without asking again.
        EXPECT_EQ(test::log_text(device, "skin_ui_tests"),
                  "static_capability_is_smartphone=SmartPhone\n"
                  "static_capability_is_smartphone=PocketPC\n");
    });
}

} // namespace
