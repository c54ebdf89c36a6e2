// The model singleton and its event bus: who hears an event and in which order while handlers
// add and remove listeners, the one-model rule, and the program icon the model holds.
#include "model/system_model.h"

#include "ce/device/device_root.h"
#include "ce/gdi/icon.h"
#include "ce/kernel/module.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path built_device = fs::path(HP_BIN_DIR).parent_path() / "device";

// Records which listeners heard which events, in order, and runs an action of its own.
struct Hearing {
    std::string who;
    ModelEvent event;
};

class Recorder : public ModelListener {
public:
    Recorder(std::string name, std::vector<Hearing>& heard)
        : name_(std::move(name))
        , heard_(heard) {}

    void on_event(const ModelEvent& event) override {
        heard_.push_back({name_, event});
        if (then) {
            auto action = std::move(then);
            action();
        }
    }

    // Runs once, at the next event this listener hears.
    std::function<void()> then;

private:
    std::string name_;
    std::vector<Hearing>& heard_;
};

std::vector<std::string> who(const std::vector<Hearing>& heard) {
    std::vector<std::string> names;
    for (const auto& hearing : heard) {
        names.push_back(hearing.who);
    }
    return names;
}

class SystemModelTest : public testing::Test {
protected:
    test::ScratchDevice device;
    std::vector<Hearing> heard;
};

TEST_F(SystemModelTest, ListenersHearEveryEventInTheOrderTheyWereMade) {
    EXPECT_EQ(SystemModel::instance(), nullptr);
    {
        SystemModel model(GetModuleHandleW(nullptr));
        EXPECT_EQ(SystemModel::instance(), &model);
        EXPECT_EQ(model.hinstance(), GetModuleHandleW(nullptr));
        Recorder first("first", heard);
        Recorder second("second", heard);
        auto third = std::make_unique<Recorder>("third", heard);

        // An event without flags reaches everybody all the same.
        model.notify(ModelEvent{});
        EXPECT_EQ(who(heard), (std::vector<std::string>{"first", "second", "third"}));
        for (const auto& hearing : heard) {
            EXPECT_EQ(hearing.event.flags, ModelEvent{}.flags);
        }

        // A listener that is gone hears nothing more.
        third.reset();
        heard.clear();
        ModelEvent event{ModelFlag::show_contact};
        event.point = {12, 34};
        event.contact_id = 7;
        model.notify(event);
        ASSERT_EQ(who(heard), (std::vector<std::string>{"first", "second"}));
        EXPECT_TRUE(heard[1].event.has(ModelFlag::show_contact));
        EXPECT_FALSE(heard[1].event.has(ModelFlag::show_tasks));
        EXPECT_EQ(heard[1].event.point, (Point{12, 34}));
        EXPECT_EQ(heard[1].event.contact_id, 7);
    }
    EXPECT_EQ(SystemModel::instance(), nullptr);
}

TEST_F(SystemModelTest, AListenerMadeDuringAWalkIsReachedAndOneRemovedBeforeItsTurnIsNot) {
    SystemModel model(GetModuleHandleW(nullptr));
    Recorder first("first", heard);
    auto second = std::make_unique<Recorder>("second", heard);
    Recorder third("third", heard);
    std::unique_ptr<Recorder> made;
    // The first removes the second before its turn and makes a new listener at the end.
    first.then = [&] {
        second.reset();
        made = std::make_unique<Recorder>("made", heard);
    };
    model.notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_EQ(who(heard), (std::vector<std::string>{"first", "third", "made"}));

    // A listener after the current one removes one that already had its turn: the walk still
    // reaches everyone after it once.
    heard.clear();
    Recorder last("last", heard);
    third.then = [&] { made.reset(); };
    model.notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_EQ(who(heard), (std::vector<std::string>{"first", "third", "last"}));

    // An event sent from a handler makes a walk of its own; the outer walk goes on after it.
    heard.clear();
    first.then = [&] { model.notify(ModelEvent{ModelFlag::close_forms}); };
    model.notify(ModelEvent{ModelFlag::tasks_changed});
    EXPECT_EQ(who(heard),
              (std::vector<std::string>{"first", "first", "third", "last", "third", "last"}));
    EXPECT_TRUE(heard[1].event.has(ModelFlag::close_forms));
    EXPECT_TRUE(heard[4].event.has(ModelFlag::tasks_changed));
}

TEST_F(SystemModelTest, RemovingAListenerRemovesEveryOccurrence) {
    SystemModel model(GetModuleHandleW(nullptr));
    Recorder twice("twice", heard);
    Recorder other("other", heard);
    model.add_listener(&twice);
    model.notify(ModelEvent{});
    EXPECT_EQ(who(heard), (std::vector<std::string>{"twice", "other", "twice"}));
    heard.clear();
    model.remove_listener(&twice);
    model.notify(ModelEvent{});
    EXPECT_EQ(who(heard), (std::vector<std::string>{"other"}));
}

TEST_F(SystemModelTest, ASecondModelEndsTheProcessWithTheSingletonLine) {
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    // Both models are made in the child, so that this process forks before it has any window.
    EXPECT_EXIT(
        {
            SystemModel model(GetModuleHandleW(nullptr));
            get_log() << u"second model\n";
            SystemModel second(GetModuleHandleW(nullptr));
        },
        testing::ExitedWithCode(0), "");
    const std::string log =
        test::log_text(device, fs::path(testing::internal::GetArgvs()[0]).filename().string());
    // It ends before it does anything, telephony included.
    EXPECT_NE(log.find("second model\nGluck: Singleton is already instantiated @ "
                       "Singleton::Singleton()\n"),
              std::string::npos)
        << log;
}

TEST_F(SystemModelTest, HoldsTheProgramIconWhileItLives) {
    ce::set_module_path(u"\\Program Files\\Hearthpane\\Hearthpane.exe");
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::size_t live_before = ce::icon_counts().live;
    {
        // No resource folder: no icon.
        SystemModel model(instance);
        EXPECT_EQ(model.application_icon(), nullptr);
    }
    const fs::path icons = device.host("Program Files/Hearthpane/Hearthpane.exe.res/icon");
    fs::create_directories(icons);
    fs::copy_file(built_device / "Program Files/Hearthpane/Hearthpane.exe.res/icon/130.png",
                  icons / "130.png");
    {
        SystemModel model(instance);
        ASSERT_NE(model.application_icon(), nullptr);
        const auto image = ce::icon_image(model.application_icon());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, ce::system_icon_size());
        EXPECT_EQ(ce::icon_counts().live, live_before + 1);
    }
    // Destroyed with the model, once.
    EXPECT_EQ(ce::icon_counts().live, live_before);
    EXPECT_EQ(ce::icon_counts().bad_destroys, 0u);
    ce::set_module_path(u"");
}

} // namespace
