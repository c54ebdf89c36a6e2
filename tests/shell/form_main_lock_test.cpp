// The home form as the lock screen, in one process over the default skin, headless: the status
// row and the lock panel over registry values and state files, the slider driven by pen events,
// and the lock words as a reader of the real lock queue receives them.
#include "shell/form_main.h"

#include "ce/kernel/last_error.h"
#include "ce/kernel/module.h"
#include "ce/kernel/msg_queue.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "platform/date_time.h"
#include "platform/queue_message.h"
#include "platform/registry.h"
#include "platform/write_queue.h"
#include "shell/nodes/icon_page.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_choice.h"
#include "tests/shell/shell_device.h"
#include "tests/support/user_language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace shell_test;

// The status test writes these keys before start() and again before a state event. The status row
// can then be checked once as the lock reads it and once as the event refreshes it.
constexpr const char* phone_key = "HKEY_LOCAL_MACHINE\\System\\State\\Phone";
constexpr const char* network_key = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Network";
constexpr const char* bluetooth_key = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Bluetooth";
constexpr const char* sounds_key = "HKEY_CURRENT_USER\\ControlPanel\\Sounds\\All";
// Must agree with the 480x640 in CE_SCREEN below: lay_out() places the form by these numbers, and
// the release point is three quarters of the width, 360 pixels.
constexpr int screen_width = 480;
constexpr int screen_height = 640;

// What the model's bus carried.
class EventRecorder : public ModelListener {
public:
    // Flags outside this list are dropped, state_changed among them, so an empty list means that
    // no menu, task or close request went out, even if state events did. An event with two listed
    // flags adds two entries.
    void on_event(const ModelEvent& event) override {
        for (ModelFlag flag :
             {ModelFlag::show_plus_menu, ModelFlag::show_tasks, ModelFlag::show_contact,
              ModelFlag::show_profile_menu, ModelFlag::close_forms}) {
            if (event.has(flag)) {
                flags.push_back(flag);
            }
        }
    }
    bool saw(ModelFlag flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
    std::vector<ModelFlag> flags;
};

// The daemon's end of the lock queue: held, so that writers can write, and read only when asked.
class LockQueueReader {
public:
    // The fields are size, flags, the most messages held, the most bytes in one message, and read
    // access. The ten messages matter: the test with a full queue fills it with exactly ten
    // writes.
    LockQueueReader() {
        MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
        handle_ = CreateMsgQueue(lock_queue_name, &options);
    }
    ~LockQueueReader() {
        if (handle_ != nullptr) {
            CloseMsgQueue(handle_);
        }
    }
    // The destructor closes the handle, so a copy would close it a second time.
    LockQueueReader(const LockQueueReader&) = delete;
    LockQueueReader& operator=(const LockQueueReader&) = delete;

    bool is_open() const { return handle_ != nullptr; }
    // Every code waiting now, in order.
    std::vector<int> codes() {
        std::vector<int> read;
        BYTE buffer[274];
        DWORD size = 0;
        DWORD flags = 0;
        // With a timeout of 0 the read fails at once when the queue is empty, which ends the loop.
        // Reading takes the messages out, so a call returns just the codes written since the one
        // before.
        while (ReadMsgQueue(handle_, buffer, sizeof buffer, &size, 0, &flags)) {
            // A lock word is one byte long. A message of another length becomes -1, so it spoils
            // the comparison in the test instead of going unnoticed.
            read.push_back(size == 1 ? buffer[0] : -1);
        }
        return read;
    }

private:
    HANDLE handle_ = nullptr;
};

// Lays out a battery as Linux does under power_supply: a directory with a type and a capacity in
// percent. The streams are temporaries, closed at the end of their statements, so the files are
// complete on return.
void write_battery(const fs::path& state_files, const std::string& capacity) {
    const fs::path supply = state_files / "power_supply" / "BAT0";
    fs::create_directories(supply);
    std::ofstream(supply / "type") << "Battery\n";
    std::ofstream(supply / "capacity") << capacity << "\n";
}

class FormMainLockTest : public testing::Test {
protected:
    FormMainLockTest() {
        install_shell_files(device);
        // Several tests check the order of steps by the log, so logging is switched on before the
        // shell starts. EXPECT is used because googletest's ASSERT cannot stand in a constructor.
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
        fs::create_directories(state_files);
    }
    ~FormMainLockTest() override {
        // The application's stack holds the address of the form's root, so the form comes off the
        // stack before it is destroyed. Both pointers are tested because a failed ASSERT in
        // start() can leave the form unmade.
        if (application && form) {
            application->remove_form(&form->root(), false);
        }
        // The order is spelled out because it is not the reverse of the declarations: the listener
        // goes before the model, the model before the store, and the application last.
        form.reset();
        events.reset();
        model.reset();
        store.reset();
        application.reset();
    }

    // The shell's objects with the home form on the stack, laid out on the screen.
    void start() {
        application = std::make_unique<Application>(u"Hearthpane");
        application->enter_direct_mode(0);
        model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
        events = std::make_unique<EventRecorder>();
        store = std::make_unique<Properties>();
        // Language and skin go into the store before the form is built from it.
        ASSERT_TRUE(load_startup_language(*store, u"Hearthpane"));
        ASSERT_TRUE(load_startup_skin(*store, u"Hearthpane", u""));
        form = std::make_unique<FormMain>(*store);
        application->push_form(&form->root(), false, false);
        lay_out();
        // The reader opened with the fixture, before start(). Without an open reading end the lock
        // words would have no receiver, and the checks on codes() would say nothing about the
        // form.
        ASSERT_TRUE(reader->is_open());
    }

    // What the frame does before it draws: the form placed on the screen.
    void lay_out() {
        form->set_horizontal(0, screen_width);
        form->set_vertical(0, screen_height);
    }
    // Ticks 20 milliseconds and lays out afterwards, so positions a test reads next already
    // include what the tick moved.
    void frame() {
        application->tick(0.02);
        lay_out();
    }

    template <typename T>
    T& node(const char16_t* id) {
        // A missing id and a node of another type both end as null here. The search runs afresh on
        // each call, so after a skin reload the helpers below reach the new nodes and not the old
        // ones.
        T* found = dynamic_cast<T*>(form->find_child(id));
        EXPECT_NE(found, nullptr) << "no node";
        return *found;
    }
    ButtonNode& slider() { return node<ButtonNode>(u"slider"); }
    Node& lock_panel() { return node<Node>(u"lockpanel"); }

    // The pen through the application, as the window hands it on.
    void pen(bool pressed, int x, int y) {
        // Event time advances by 20 for each pen event, so no two events carry the same time and a
        // press comes before its release.
        pen_time += 20;
        application->on_pointer_button(PointerEvent{x, y, pen_time, 0, pressed, false});
    }
    void pen_move(int x, int y) {
        pen_time += 20;
        application->on_pointer_move(PointerEvent{x, y, pen_time, 0, true, false});
    }
    // The pen down on the slider's middle; pen_x follows every move.
    void grab_slider() {
        // Slider positions are compared by how far they moved, so the point of grabbing is free;
        // the middle leaves room on both sides.
        pen_x = slider().x() + slider().width() / 2;
        pen_y = slider().y() + slider().height() / 2;
        pen(true, pen_x, pen_y);
    }
    // Moves the held pen by dx, a few pixels at a time, one frame per step.
    void drag_by(int dx) {
        // Splits the way into moves of 7 with the remainder last: 25 becomes 7, 7, 7 and 4, and
        // -30 becomes four moves of -7 and one of -2. A dx of 0 sends nothing.
        const int step = dx < 0 ? -7 : 7;
        while (dx != 0) {
            const int move = std::abs(dx) < std::abs(step) ? dx : step;
            pen_x += move;
            dx -= move;
            pen_move(pen_x, pen_y);
            frame();
        }
    }
    void let_go() { pen(false, pen_x, pen_y); }

    // The slider's left edge, in the panel, where the lock gives way on this screen.
    int unlock_left_edge() { return screen_width * 3 / 4 - slider().width() - lock_panel().x(); }

    // Locked means four things at once: the form's own state, the panel, the row of top buttons,
    // and a page that is disabled. Checking them together catches a lock that was half undone.
    bool shows_locked() {
        return form->locked() && lock_panel().visible() && node<Node>(u"top_buttons").visible() &&
               !form->page()->enabled();
    }
    std::string log() const { return test::log_text(device, "shell_tests"); }

    // Members are built in this order: state_files asks the device for its path, and the
    // CE_STATE_FILES setting then takes it from state_files. Moving one above its source would
    // read an object not yet built.
    test::ScratchDevice device;
    const fs::path state_files = device.host("state");
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "480x640@192"};
    // The test of the status row expects the English fallback text, so the language is fixed
    // rather than taken from the host.
    test::UserLanguage language{"en_US.UTF-8"};
    test::ScopedEnv state{"CE_STATE_FILES", state_files.string()};
    const ShellNodeTypes shell_node_types;
    // Optional so that a test can drop the reading end and play a device without a daemon. It is
    // built in place because the class cannot be copied.
    std::optional<LockQueueReader> reader{std::in_place};
    std::unique_ptr<Application> application;
    std::unique_ptr<SystemModel> model;
    std::unique_ptr<EventRecorder> events;
    std::unique_ptr<Properties> store;
    std::unique_ptr<FormMain> form;
    std::uint32_t pen_time = 100000;
    int pen_x = 0;
    int pen_y = 0;
};

TEST_F(FormMainLockTest, LockingShowsThePanelAndWrites16AndUnlockingWrites17) {
    start();
    EXPECT_FALSE(lock_panel().visible());
    EXPECT_TRUE(form->page()->enabled());

    form->set_lock(true);
    EXPECT_TRUE(shows_locked());
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKDONE});
    const std::string locked_log = log();
    ASSERT_NE(locked_log.find("lock value=true\n"), std::string::npos);
    // The word of the lock arrived without a "queue create" line, so the line searched for below
    // must come from the release.
    EXPECT_EQ(locked_log.find("queue create\n"), std::string::npos);

    form->set_lock(false);
    EXPECT_FALSE(form->locked());
    EXPECT_FALSE(lock_panel().visible());
    EXPECT_FALSE(node<Node>(u"top_buttons").visible());
    EXPECT_TRUE(form->page()->enabled());
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKEXIT});
    // The log only grows between the two calls, so cutting off its earlier length leaves what the
    // release wrote.
    const std::string unlocked_log = log().substr(locked_log.size());
    // The inner search gives the start of the outer one. If the "lock value=false" line is
    // missing, the outer search starts at npos and finds nothing, so the one ASSERT covers both
    // lines and their order.
    const auto create =
        unlocked_log.find("queue create\n", unlocked_log.find("lock value=false\n"));
    ASSERT_NE(create, std::string::npos) << unlocked_log;
    EXPECT_NE(unlocked_log.find("queue write\n", create), std::string::npos) << unlocked_log;
}

TEST_F(FormMainLockTest, WithoutADaemonTheLockChangesAllTheSame) {
    start();
    // Closes the reading end after start() has checked it, so from here on a lock word has no
    // receiver.
    reader.reset();
    const std::size_t before = log().size();
    form->set_lock(true);
    EXPECT_TRUE(shows_locked());
    form->set_lock(false);
    EXPECT_FALSE(form->locked());
    EXPECT_TRUE(form->page()->enabled());
    // A state event is when an owed word would be told again, so it is sent here to show that
    // nothing is owed.
    model->notify(ModelEvent{ModelFlag::state_changed});
    // Nobody reads: the write fails at once, and nothing is owed to a daemon that will start
    // unlocked.
    const std::string text = log().substr(before);
    const auto create = text.find("queue create\n", text.find("lock value=false\n"));
    ASSERT_NE(create, std::string::npos) << text;
    EXPECT_NE(text.find("write_message end false", create), std::string::npos) << text;
    // The first and the last find agree when the text occurs no more than once, so the state event
    // has not tried the 17 again.
    EXPECT_EQ(text.find("write_message begin 17"), text.rfind("write_message begin 17")) << text;
    EXPECT_EQ(text.find("not taken"), std::string::npos) << text;
}

TEST_F(FormMainLockTest, TheStatusRowAndThePanelShowTheDeviceState) {
    write_battery(state_files, "40");
    ASSERT_TRUE(reg_set_string(phone_key, u"Current Operator Name", u"Telco One"));
    ASSERT_TRUE(reg_set_dword(phone_key, u"Signal Strength Raw", 70));
    ASSERT_TRUE(reg_set_dword(network_key, u"Count", 1));
    ASSERT_TRUE(reg_set_string(network_key, u"Descriptions", u"GPRS"));
    ASSERT_TRUE(reg_set_dword(sounds_key, u"SoundType", 2)); // vibrate
    start();
    // The clock is read on both sides of the lock, so the text shown must equal one of the two
    // even if the minute changes in between.
    const std::u16string time_before = DateTime::now().time_text();
    form->set_lock(true);
    const std::u16string time_after = DateTime::now().time_text();

    // Percentages become levels from 0 to 1: capacity 40 gives 0.4 and signal 70 gives 0.7. The
    // normal and pressed bars are separate nodes and both have to be set.
    EXPECT_DOUBLE_EQ(node<ProgressNode>(u"battery_normal").level(), 0.4);
    EXPECT_DOUBLE_EQ(node<ProgressNode>(u"battery_pressed").level(), 0.4);
    // The node's index is one below the registry value: SoundType 2 shows child 1 here, and 3
    // shows child 2 further down.
    EXPECT_EQ(node<MultiNode>(u"chkProfiles").current(), 1);
    EXPECT_EQ(node<ButtonNode>(u"btnOperator").caption(), u"Telco One");
    EXPECT_DOUBLE_EQ(node<ProgressNode>(u"signal_strength_normal").level(), 0.7);
    EXPECT_DOUBLE_EQ(node<ProgressNode>(u"signal_strength_pressed").level(), 0.7);
    EXPECT_TRUE(node<Node>(u"nodeWiFi").visible());
    EXPECT_FALSE(node<Node>(u"nodeBluetooth").visible());
    // The minute may turn while the lock engages.
    const std::u16string time = node<TextNode>(u"time").text();
    EXPECT_TRUE(time == time_before || time == time_after);
    EXPECT_EQ(node<ButtonNode>(u"btnTime").caption(), time);
    EXPECT_EQ(node<TextNode>(u"dayofweek").text(), get_day_name(model->day_of_week(), true));
    EXPECT_EQ(node<TextNode>(u"monthyear").text(), DateTime::now().date_text(true));

    // A state event reads again: no battery information shows full, a name of the wrong type
    // gives the translated fallback, silent and Bluetooth up.
    fs::remove_all(state_files / "power_supply");
    // Writing a number under the same name replaces the string, so the value exists but cannot be
    // read as a name.
    ASSERT_TRUE(reg_set_dword(phone_key, u"Current Operator Name", 5));
    // The description stays "GPRS" while the count drops to 0, so it is the count that hides the
    // node.
    ASSERT_TRUE(reg_set_dword(network_key, u"Count", 0));
    ASSERT_TRUE(reg_set_dword(bluetooth_key, u"Count", 1));
    ASSERT_TRUE(reg_set_string(bluetooth_key, u"Descriptions", u"Headset"));
    ASSERT_TRUE(reg_set_dword(sounds_key, u"SoundType", 3));
    // No frame or message pump follows before the checks: the form reads the state again within
    // this call.
    model->notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_DOUBLE_EQ(node<ProgressNode>(u"battery_normal").level(), 1.0);
    EXPECT_EQ(node<MultiNode>(u"chkProfiles").current(), 2);
    EXPECT_EQ(node<ButtonNode>(u"btnOperator").caption(), u"No service");
    EXPECT_FALSE(node<Node>(u"nodeWiFi").visible());
    EXPECT_TRUE(node<Node>(u"nodeBluetooth").visible());

    // Unlocked, the row is left as it was.
    form->set_lock(false);
    ASSERT_TRUE(reg_set_string(phone_key, u"Current Operator Name", u"Telco Two"));
    // The registry now says "Telco Two", yet the caption keeps the text from the last locked
    // event, since an unlocked form does not refresh the row.
    model->notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_EQ(node<ButtonNode>(u"btnOperator").caption(), u"No service");
}

TEST_F(FormMainLockTest, ASliderLetGoHalfWaySpringsBackAndTheLockStays) {
    start();
    form->set_lock(true);
    frame();
    const int rest = slider().border_min().x;
    const int half = (unlock_left_edge() - rest) / 2;
    // The spring moves 10 pixels a frame. More than 20 makes sure that the loop below sees the
    // slider on its way before the last, shorter step.
    ASSERT_GT(half, 20);

    grab_slider();
    // Left of the resting place the slider does not go; back from the right it stops there.
    drag_by(-30);
    EXPECT_EQ(slider().border_min().x, rest);
    drag_by(25);
    drag_by(-40);
    EXPECT_EQ(slider().border_min().x, rest);
    // The pen is 45 pixels left of where it took hold (-30 + 25 - 40), yet the slider arrives at
    // rest + half. It follows the pen's steps, and movement lost at the stop is not made up later.
    drag_by(half);
    EXPECT_EQ(slider().border_min().x, rest + half);
    // Held, it stays where the pen is.
    frame();
    EXPECT_EQ(slider().border_min().x, rest + half);

    let_go();
    // With a half of 95 the frames show 85, 75 and so on down to 5 above the resting place. The
    // frame after the loop is cut short to land on it, and one more shows that it does not run
    // past.
    for (int expected = rest + half - 10; expected > rest; expected -= 10) {
        frame();
        ASSERT_EQ(slider().border_min().x, expected);
    }
    frame();
    EXPECT_EQ(slider().border_min().x, rest);
    frame();
    EXPECT_EQ(slider().border_min().x, rest);
    EXPECT_TRUE(shows_locked());
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKDONE});
}

TEST_F(FormMainLockTest, TheSliderPastThreeQuartersReleasesTheLockAndWrites17) {
    start();
    form->set_lock(true);
    frame();
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKDONE});
    const int rest = slider().border_min().x;

    grab_slider();
    // Stops with the slider's right edge at 359, one pixel short, where the lock must still hold
    // and no word may be written.
    drag_by(unlock_left_edge() - 1 - rest);
    EXPECT_EQ(slider().border_min().x, unlock_left_edge() - 1);
    EXPECT_TRUE(shows_locked());
    EXPECT_TRUE(reader->codes().empty());

    drag_by(1);
    EXPECT_FALSE(form->locked());
    EXPECT_FALSE(lock_panel().visible());
    EXPECT_FALSE(node<Node>(u"top_buttons").visible());
    EXPECT_TRUE(form->page()->enabled());
    // A single frame has passed since the release, and the spring would cover 10 pixels in it. The
    // release therefore puts the slider back directly.
    EXPECT_EQ(slider().border_min().x, rest);
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKEXIT});
    const std::string text = log();
    // The searches are chained, so the log must show the message sent first, then the queue
    // created, then the write. The line about the modal form is searched from the creation too, so
    // its order against the write is left open.
    const auto sent = text.find("send message\n");
    ASSERT_NE(sent, std::string::npos) << text;
    const auto created = text.find("queue create\n", sent);
    ASSERT_NE(created, std::string::npos) << text;
    EXPECT_NE(text.find("queue write\n", created), std::string::npos) << text;
    EXPECT_NE(text.find("remove_modal_form done\n", created), std::string::npos) << text;
    // The pen, still down and moving on, reaches nothing that writes again.
    drag_by(20);
    let_go();
    EXPECT_TRUE(reader->codes().empty());
}

TEST_F(FormMainLockTest, LockingClosesEveryFormAboveTheHomeForm) {
    start();
    // Both live on the test's stack and are gone before the fixture's destructor runs, so the lock
    // must also take their addresses off the application's stack.
    Element secondary;
    Element popup;
    application->push_form(&secondary, false, false);
    application->push_form(&popup, true, false);
    ASSERT_EQ(application->form_count(), 3u);

    form->set_lock(true);
    EXPECT_TRUE(events->saw(ModelFlag::close_forms));
    ASSERT_EQ(application->form_count(), 1u);
    EXPECT_EQ(application->form(0), &form->root());
}

TEST_F(FormMainLockTest, ASkinOrLanguageReloadWhileLockedKeepsTheLock) {
    start();
    form->set_lock(true);
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKDONE});
    store->send_reload_skin();
    // The reload builds the nodes anew, and they need a place on the screen before the slider can
    // be grabbed.
    lay_out();
    EXPECT_TRUE(shows_locked());
    EXPECT_TRUE(reader->codes().empty()); // the daemon still knows it locked

    // The hint going away does not open the pages under the lock.
    form->show_drag_panel(true);
    form->show_drag_panel(false);
    EXPECT_FALSE(form->page()->enabled());

    // The new skin's slider releases the lock.
    frame();
    grab_slider();
    drag_by(unlock_left_edge() - slider().border_min().x);
    EXPECT_FALSE(form->locked());
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKEXIT});
}

TEST_F(FormMainLockTest, ASecondLockDuringADragKeepsTheSlidersRestingPlace) {
    start();
    form->set_lock(true);
    frame();
    const int rest = slider().border_min().x;
    grab_slider();
    drag_by(40);
    ASSERT_EQ(slider().border_min().x, rest + 40);

    // Locking again while the slider is 40 pixels out must not take that place as the new resting
    // place. Ten frames could spring back 100 pixels, more than enough for the 40.
    form->set_lock(true);
    let_go();
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_EQ(slider().border_min().x, rest);
    EXPECT_TRUE(shows_locked());
    // Locking an already locked form writes its word a second time.
    EXPECT_EQ(reader->codes(), (std::vector<int>{MESSAGE_RUNLOCKDONE, MESSAGE_RUNLOCKDONE}));

    // Released by the daemon's word during a drag, the slider waits at its resting place.
    grab_slider();
    drag_by(40);
    form->set_lock(false);
    let_go();
    form->set_lock(true);
    // One frame of spring would still leave 30 of the 40 pixels, so being at rest here means that
    // the release itself reset the slider.
    frame();
    EXPECT_EQ(slider().border_min().x, rest);
}

TEST_F(FormMainLockTest, A17TheDaemonCouldNotTakeInTimeIsToldAtTheNextStateEvent) {
    start();
    form->set_lock(true);
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKDONE});
    // The daemon is behind: its queue is full.
    for (int i = 0; i < 10; ++i) {
        WriteQueue writer(lock_queue_name);
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.write_message(MESSAGE_RUNTOUCH));
    }
    form->set_lock(false);
    EXPECT_NE(log().find("lock word 17 not taken"), std::string::npos);
    // Reading empties the queue and shows that the 17 is not among the ten. The room made here is
    // what lets the next state event deliver it.
    EXPECT_EQ(reader->codes(), std::vector<int>(10, MESSAGE_RUNTOUCH));

    model->notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKEXIT});
    // Taken: not told again.
    model->notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_TRUE(reader->codes().empty());
}

TEST_F(FormMainLockTest, WhileLockedOnlyTheSliderReleasesTheLock) {
    start();
    // A point 20 pixels inside the page's corner falls on the first icon.
    const Point page_at = form->page()->position();
    const Point first_icon{page_at.x + 20, page_at.y + 20};
    // The Plus icon is the first of the default page: a tap on it shows the Plus menu, once the
    // icons have come to their places.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    pen(true, first_icon.x, first_icon.y);
    frame();
    pen(false, first_icon.x, first_icon.y);
    // Proves that this point does hit the icon while unlocked. Without it, the missing events
    // under the lock could simply mean a tap on nothing.
    ASSERT_TRUE(events->saw(ModelFlag::show_plus_menu));
    events->flags.clear();

    struct Attempt {
        const char* what;
        std::function<void()> act;
    };
    // The inner lambda runs long after this call has returned, so it takes the key code by value;
    // tap_on does the same with its id.
    const auto key = [this](KeyCode code) {
        return [this, code] {
            application->on_key(KeyEvent{code, true, false});
            application->on_key(KeyEvent{code, false, false});
        };
    };
    const auto tap_on = [this](const char16_t* id) {
        return [this, id] {
            // Looked up when the tap is made, not when the table is built: the form is not locked
            // yet at that time, and the row and panel get their places later.
            Node& target = node<Node>(id);
            const int x = target.x() + target.width() / 2;
            const int y = target.y() + target.height() / 2;
            pen(true, x, y);
            pen(false, x, y);
        };
    };
    const std::vector<Attempt> attempts{
        {"a tap on the first icon",
         [&] {
             pen(true, first_icon.x, first_icon.y);
             pen(false, first_icon.x, first_icon.y);
         }},
        {"a long press on the first icon",
         [&] {
             pen(true, first_icon.x, first_icon.y);
             // Fifty frames of 20 milliseconds hold the pen for a full second, enough to start
             // edit mode on an enabled page.
             for (int i = 0; i < 50; ++i) {
                 frame();
             }
             pen(false, first_icon.x, first_icon.y);
         }},
        {"a swipe across the pages",
         [&] {
             pen(true, 400, 300);
             // Eighteen moves, from 400 down to 60, then the release at 40: 360 of the 480 pixels,
             // a clear page turn if the page took it.
             for (int x = 400; x > 40; x -= 20) {
                 pen_move(x, 300);
                 frame();
             }
             pen(false, 40, 300);
         }},
        {"Enter", key(KeyCode::Enter)},
        {"Right", key(KeyCode::Right)},
        {"the left soft key", key(KeyCode::SoftLeft)},
        {"the right soft key", key(KeyCode::SoftRight)},
        {"the end key", key(KeyCode::CallEnd)},
        {"a tap on the battery", tap_on(u"btnBattery")},
        {"a tap on the sound mode", tap_on(u"chkProfiles")},
        {"a tap on the operator", tap_on(u"btnOperator")},
        {"a tap beside the slider",
         [&] {
             // While locked the slider's right edge stays short of 360, so a press at 400 is in
             // its row but never on it.
             pen(true, 400, slider().y() + 5);
             pen(false, 400, slider().y() + 5);
         }},
    };

    // Pressed on an icon before the lock and lifted after it, the pen taps nothing.
    pen(true, first_icon.x, first_icon.y);
    form->set_lock(true);
    frame();
    pen(false, first_icon.x, first_icon.y);
    EXPECT_TRUE(shows_locked());
    EXPECT_FALSE(events->saw(ModelFlag::show_plus_menu));
    // Waits 0.8 seconds, so a hold timer left running from the press before the lock would have
    // fired by now.
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_FALSE(form->page()->in_edit_mode());

    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.what);
        // Cleared for each attempt, so a recorded flag belongs to the attempt named in the trace.
        events->flags.clear();
        attempt.act();
        frame();
        EXPECT_TRUE(shows_locked());
        EXPECT_TRUE(events->flags.empty());
        EXPECT_FALSE(form->page()->in_edit_mode());
        EXPECT_EQ(form->page()->current_page(), 0);
        EXPECT_EQ(application->form_count(), 1u);
    }
    // Read once after all attempts: the single word from locking shows that none of them wrote a
    // release or a second lock.
    EXPECT_EQ(reader->codes(), std::vector<int>{MESSAGE_RUNLOCKDONE});
}

} // namespace
