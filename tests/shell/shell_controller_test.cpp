// The controller inside one process, on a real window and headless display: the events it sends
// on activation and from its state timer (on the test clock), what it leaves behind when it goes,
// and a word handed over while it is still being made.
#include "shell/shell_controller.h"

#include "ce/kernel/module.h"
#include "ce/locale/time.h"
#include "ce/user/messages.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "platform/active_scheduler.h"
#include "shell/form_main.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/game_base.h"
#include "tests/shell/shell_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace shell_test;

class EventRecorder : public ModelListener {
public:
    void on_event(const ModelEvent& event) override { events.push_back(event.flags); }

    // How many events carried exactly these flags.
    std::size_t count(std::initializer_list<ModelFlag> flags) const {
        const auto wanted = ModelEvent(flags).flags;
        std::size_t found = 0;
        for (const auto& event : events) {
            found += event == wanted ? 1 : 0;
        }
        return found;
    }

    std::vector<std::array<bool, ModelEvent::flag_count>> events;
};

constexpr DWORD start_tick = 5'000'000;

class ShellControllerTest : public testing::Test {
protected:
    explicit ShellControllerTest(bool with_language = true) {
        ce::set_test_tick_count(start_tick);
        install_shell_files(device);
        if (!with_language) {
            fs::remove(device.host("Program Files/Hearthpane/english.lng"));
            fs::remove(device.host("Program Files/Hearthpane/russian.lng"));
        }
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
        application = std::make_unique<Application>(u"Hearthpane");
        application->enter_direct_mode(0);
        model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
        recorder = std::make_unique<EventRecorder>();
    }
    ~ShellControllerTest() override {
        controller.reset();
        recorder.reset();
        model.reset();
        application.reset();
        ce::use_real_tick_count();
    }

    HWND main_window() const { return application->game().main_window(); }

    void pump() { pump_all_messages(); }
    // Moves the test clock to start_tick + ms and runs the timers due by then.
    void at(DWORD ms) { run_timers_at(start_tick + ms); }

    // What another start hands over: the window receives the word and queues its delivery.
    void hand_over(const std::u16string& word) {
        COPYDATASTRUCT record{};
        record.cbData = static_cast<DWORD>(word.size() * sizeof(char16_t));
        record.lpData = const_cast<char16_t*>(word.data());
        SendMessageW(main_window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    }

    std::string log() const { return test::log_text(device, "shell_tests"); }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "480x640@192"};
    test::ScopedEnv box_seconds{"CE_MESSAGEBOX_SECONDS", std::nullopt};
    const ShellNodeTypes shell_node_types;
    std::unique_ptr<Application> application;
    std::unique_ptr<SystemModel> model;
    std::unique_ptr<EventRecorder> recorder;
    std::unique_ptr<ShellController> controller;
};

TEST_F(ShellControllerTest, ActivationSendsOneEventWithItsFourFlags) {
    controller = std::make_unique<ShellController>(u"run");
    pump();
    recorder->events.clear();
    SendMessageW(main_window(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(recorder->events.empty());
    SendMessageW(main_window(), WM_ACTIVATE, WA_ACTIVE, 0);
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->count({ModelFlag::refresh_applets, ModelFlag::state_changed,
                               ModelFlag::tasks_changed, ModelFlag::contacts_changed}),
              1u);
}

TEST_F(ShellControllerTest, TheStateTimerSendsTheStateEventEveryTenSeconds) {
    controller = std::make_unique<ShellController>(u"run");
    pump();
    const std::initializer_list<ModelFlag> state = {ModelFlag::state_changed};
    // The home form sends state events of its own (when made, then every 5 s from its own start),
    // so the controller's show as what a moment adds to the count.
    const auto added_at = [&](DWORD ms) {
        const std::size_t before = recorder->count(state);
        at(ms);
        return recorder->count(state) - before;
    };
    at(9999); // the form's first period, late
    EXPECT_EQ(added_at(10000), 1u);
    EXPECT_EQ(added_at(14998), 0u);
    at(19999); // the form's
    EXPECT_EQ(added_at(20000), 1u);
    // A late tick fires once, and the next period counts from then: one of the controller's and
    // one of the form's (due at 24999).
    EXPECT_EQ(added_at(35000), 2u);
    at(44999); // the form's
    EXPECT_EQ(added_at(45000), 1u);
    // Gone with the controller (and its home form).
    controller.reset();
    EXPECT_EQ(added_at(60000), 0u);
}

TEST_F(ShellControllerTest, TheControllerLeavesNeitherItselfNorItsFormWithTheApplication) {
    controller = std::make_unique<ShellController>(u"run");
    ASSERT_NE(controller->home_form(), nullptr);
    EXPECT_EQ(application->listener(), controller.get());
    ASSERT_EQ(application->form_count(), 1u);
    EXPECT_EQ(application->form(0), &controller->home_form()->root());
    controller.reset();
    EXPECT_EQ(application->listener(), nullptr);
    EXPECT_EQ(application->form_count(), 0u);
    // The Application goes on without them: a frame paints the empty stack.
    application->game().frame();
    SendMessageW(main_window(), WM_ACTIVATE, WA_ACTIVE, 0);
    hand_over(u"run");
    pump();
}

class ShellControllerWithoutLanguage : public ShellControllerTest {
protected:
    ShellControllerWithoutLanguage()
        : ShellControllerTest(false) {}
};

TEST_F(ShellControllerWithoutLanguage, AWordHandedOverWhileTheControllerIsMadeWaitsForIt) {
    // The word comes before the controller; its message box handles the delivery meanwhile.
    hand_over(u"lockup");
    controller = std::make_unique<ShellController>(u"run");
    EXPECT_EQ(controller->home_form(), nullptr);
    EXPECT_EQ(log().find("on_other_instance_started1:"), std::string::npos) << log();
    // The loop gives it to the controller, then ends for the failed load.
    EXPECT_EQ(application->run(), 0);
    EXPECT_NE(log().find("on_other_instance_started1:lockup\n"), std::string::npos) << log();
    EXPECT_EQ(recorder->count({ModelFlag::state_changed}), 1u);
}

} // namespace
