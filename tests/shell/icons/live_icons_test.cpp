// The icons of the default skin that show the device or start its programs: what each shows at
// construction and after state_changed (and that nothing is read in between), what each tap
// starts, as recorded by the stand-in programs, and which shortcuts and applets a record may
// reach.
#include "shell/icons/active_sync_icon.h"
#include "shell/icons/battery_icon.h"
#include "shell/icons/calendar_icon.h"
#include "shell/icons/camera_icon.h"
#include "shell/icons/clock_icon.h"
#include "shell/icons/contact_icon.h"
#include "shell/icons/email_icon.h"
#include "shell/icons/icon_factory.h"
#include "shell/icons/ie_icon.h"
#include "shell/icons/link_icon.h"
#include "shell/icons/memory_icon.h"
#include "shell/icons/phone_icon.h"
#include "shell/icons/plus_icon.h"
#include "shell/icons/profile_icon.h"
#include "shell/icons/setting_icon.h"
#include "shell/icons/sms_icon.h"
#include "shell/icons/start_menu_link.h"
#include "shell/icons/task_icon.h"

#include "ce/gdi/icon.h"
#include "ce/kernel/module.h"
#include "model/applet_info.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "platform/date_time.h"
#include "platform/registry.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/app/node_type_registration.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/color_fill_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/skin/properties.h"
#include "tests/shell/shell_device.h"
#include "tests/support/device_log.h"
#include "tests/support/launch_record.h"
#include "tests/support/model_event_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::Launch;

// The tests write values under these keys to set the device's state: "Missed Call Count" for the
// phone, "Count" for messages, mail and the desktop connection, and "SoundType" for the sound
// mode. The desktop key also holds "Descriptions".
constexpr const char* phone_state = "HKEY_CURRENT_USER\\System\\State\\Phone";
constexpr const char* sms_state = "HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";
constexpr const char* email_state =
    "HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread";
constexpr const char* desktop_state = "HKEY_LOCAL_MACHINE\\System\\State\\Connections\\Desktop";
constexpr const char* sounds = "HKEY_CURRENT_USER\\ControlPanel\\Sounds\\All";

std::string narrow(const std::u16string& text) {
    // Cuts each UTF-16 unit down to one char, which is right for ASCII only. It is used for
    // failure messages and traces, not for text that is compared.
    return std::string(text.begin(), text.end());
}

using test::EventRecorder;

bool install_program_icon(const test::ScratchDevice& device) {
    const fs::path from = shell_test::built_device / "Program Files/Hearthpane/Hearthpane.exe.res";
    std::error_code error;
    // The error_code overload turns a failed copy into a false result instead of an exception,
    // which matters because this runs while the fixture's members are being initialised.
    fs::copy(from, device.host("Program Files/Hearthpane/shell_tests.res"),
             fs::copy_options::recursive, error);
    return !error;
}

class LiveIconsTest : public testing::Test {
protected:
    LiveIconsTest() {
        // The installed files come first: the language file and the skin loaded at the end of this
        // constructor are read from the device's program folder.
        shell_test::install_shell_files(device);
        // The shell's stock icons, which shortcuts show.
        fs::copy(shell_test::built_device / "Windows/ceshell.dll",
                 device.host("Windows/ceshell.dll"), fs::copy_options::recursive);
        // Logging is switched on before a test makes its icons, because sound_reads and
        // target_reads work by searching the log text.
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
        // These starting values are what the first checks expect: a level of 0.87, and used memory
        // of (1000 - 244) / 1000 = 75.6 percent, shown cut to "75%".
        battery("87");
        meminfo(1000, 244);
        EXPECT_TRUE(properties.load(u"%app_path%/english.lng"));
        ScreenInfo screen;
        screen.width = screen.client_width = 240;
        screen.height = screen.client_height = 320;
        screen.dpi = 96;
        EXPECT_TRUE(properties.load_skin(u"%app_path%/skins/bin/default.skin", screen));
    }

    // Writes the battery's files in the state folder. An empty capacity removes only that file and
    // keeps "type", which gives a battery that is present but whose level is unknown.
    void battery(const std::string& capacity) {
        const fs::path supply = state / "power_supply" / "BAT0";
        // This also creates the state folder itself, which meminfo writes into without creating
        // it, so the constructor calls battery first.
        fs::create_directories(supply);
        std::ofstream(supply / "type") << "Battery\n";
        if (capacity.empty()) {
            fs::remove(supply / "capacity");
        } else {
            std::ofstream(supply / "capacity") << capacity << "\n";
        }
    }
    void meminfo(int total, int available) {
        std::ofstream(state / "meminfo")
            << "MemTotal: " << total << " kB\nMemAvailable: " << available << " kB\n";
    }

    std::unique_ptr<AppletIcon> make(const std::u16string& word, const AppletInfo& record = {}) {
        // A failed creation is reported with the word but still returned as null, since a function
        // with a result cannot use ASSERT.
        std::unique_ptr<AppletIcon> icon = create_icon(word, properties, record, true);
        EXPECT_NE(icon, nullptr) << narrow(word);
        return icon;
    }

    template <class T>
    static T& node(const Node& icon, std::u16string_view name) {
        T* found = find_child_as<T>(icon, name);
        if (found == nullptr) {
            // Throwing names the missing node and ends the test there. googletest reports the
            // exception as a failure, where a null pointer would bring down the whole run.
            throw std::runtime_error("no node " + narrow(std::u16string(name)));
        }
        return *found;
    }
    static std::u16string text_of(const AppletIcon& icon, std::u16string_view name) {
        return node<TextNode>(icon, name).text();
    }
    // The indicator badge of the count icons, and its text.
    static std::pair<bool, std::u16string> badge(const AppletIcon& icon) {
        // The text is looked up below the indicator and not from the icon, because the icon's
        // caption is also called "text". It is returned even when the badge is hidden, so a test
        // can see the "0" behind it.
        const Node& indicator = node<Node>(icon, u"indicator");
        return {indicator.visible(), node<TextNode>(indicator, u"text").text()};
    }

    static void tap(AppletIcon& icon, std::u16string_view name) {
        // Goes straight to the click handler with the node as its sender, so no layout, drawing or
        // pen events are needed first.
        icon.on_click(node<Node>(icon, name), ButtonClick{});
    }

    // The model's log lines of its sound-mode reads.
    std::string sound_reads() const {
        // The log is read from its start each time, so the result holds all reads since the test
        // began, one line each with the mode that was read.
        std::istringstream log(test::log_text(device, "shell_tests"));
        std::string lines;
        for (std::string line; std::getline(log, line);) {
            if (line.starts_with("SndGetSound")) {
                lines += line + "\n";
            }
        }
        return lines;
    }

    // How often a shortcut icon read its shortcut's target, as its log lines tell.
    std::size_t target_reads() const {
        const std::string log = test::log_text(device, "shell_tests");
        std::size_t count = 0;
        // Moving on by one character after each hit keeps the search from finding the same entry
        // again. The count covers the whole log, so callers compare it with a count taken earlier.
        for (auto at = log.find("link paint exe_path"); at != std::string::npos;
             at = log.find("link paint exe_path", at + 1)) {
            ++count;
        }
        return count;
    }

    void state_changed() { model.notify(ModelEvent{ModelFlag::state_changed}); }

    void draw(AppletIcon& icon) {
        // The bounds are set before painting, as painting works on the laid-out nodes. For the
        // shortcut and setting icons the first draw is also when the shown icon is looked up.
        RenderSurface surface({60, 72});
        icon.set_horizontal(0, 60);
        icon.set_vertical(0, 72);
        icon.paint(surface, {0, 0});
    }

    // The one start the action made, or nothing when it made none within a short while.
    std::vector<Launch> launched_by(const std::function<void()>& action, std::size_t expected) {
        // Counted before the action so that starts made earlier in the same test can be cut off
        // the front of the result.
        const std::size_t before = test::recorded_launches(device).size();
        action();
        std::vector<Launch> launches;
        if (expected > 0) {
            // The recorder programs run as separate processes, so their records appear some time
            // after the tap. The wait is for the old count plus the new ones.
            launches = test::wait_for_launches(device, before + expected);
        } else {
            // A start that should not happen is given time to show up all the same.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            launches = test::recorded_launches(device);
        }
        // The remainder is returned as it is, whatever its length, so comparing it with the
        // expected list also catches a missing or an extra start.
        return {launches.begin() + static_cast<std::ptrdiff_t>(before), launches.end()};
    }

    // Kept out of the constructor because some tests depend on a device without this applet file.
    void install_applets() {
        fs::copy_file(shell_test::built_device / "Windows/cplmain.cpl",
                      device.host("Windows/cplmain.cpl"));
    }

    void write_link(const std::string& relative, const std::string& command) {
        const fs::path path = device.host("Windows/Start Menu/" + relative);
        fs::create_directories(path.parent_path());
        // A shortcut file is the command's length, a '#' and the command. For "\Windows\notes.exe"
        // in quotes followed by -new the length is 25: 18 for the path, 2 for the quotes and 5 for
        // the rest.
        std::ofstream(path) << command.size() << "#" << command;
    }

    // The members are initialised in this order and depend on it: the state path needs the device,
    // the environment needs the path, and the model comes after the environment, the node types
    // and the program icon. They are torn down in reverse.
    test::ScratchDevice device;
    test::ScopedEnv screen_env{"CE_SCREEN", "240x320@96"};
    fs::path state = device.host("Temp/state");
    test::ScopedEnv state_env{"CE_STATE_FILES", state.string()};
    NodeTypeRegistration types[9] = {
        {u"node", &make_node<Node>},
        {u"text", &make_node<TextNode>},
        {u"color", &make_node<ColorFillNode>},
        {u"image", &make_node<ImageNode>},
        {u"button", &make_node<ButtonNode>},
        {u"multinode", &make_node<MultiNode>},
        {u"progress", &make_node<ProgressNode>},
        {u"icon", &create_icon_node},
        // The home form's page, which these tests never build.
        {u"icon_page", &make_node<Node>},
    };
    // The program's own icon, which this test program takes from its resource folder in the
    // program folder as a program outside the device root does; in place before the model loads it.
    bool program_icon = install_program_icon(device);
    SystemModel model{GetModuleHandleW(nullptr)};
    EventRecorder heard;
    Properties properties;
};

template <class Icon>
bool is(const std::unique_ptr<AppletIcon>& icon) {
    // The cast of a null pointer gives null, so an icon that was not created counts as the wrong
    // class instead of crashing.
    return dynamic_cast<Icon*>(icon.get()) != nullptr;
}

TEST_F(LiveIconsTest, EveryWordOfThePageFileMakesItsClassFromTheDefaultSkin) {
    using Check = bool (*)(const std::unique_ptr<AppletIcon>&);
    const std::pair<const char16_t*, Check> classes[] = {
        {u"plus", &is<PlusIcon>},
        {u"task", &is<TaskIcon>},
        {u"battery", &is<BatteryIcon>},
        {u"memory", &is<MemoryIcon>},
        {u"phone", &is<PhoneIcon>},
        {u"email", &is<EmailIcon>},
        {u"sms", &is<SmsIcon>},
        {u"calendar", &is<CalendarIcon>},
        {u"activesync", &is<ActiveSyncIcon>},
        {u"profile", &is<ProfileIcon>},
        {u"clock", &is<ClockIcon>},
        {u"camera", &is<CameraIcon>},
        {u"ie", &is<IEIcon>},
        {u"link", &is<LinkIcon>},
        {u"setting", &is<SettingIcon>},
        {u"contact", &is<ContactIcon>},
    };
    for (const auto& [word, check] : classes) {
        // The record is empty here, so this also shows that the link, setting and contact icons
        // can be made without a usable parameter.
        const auto icon = make(word);
        EXPECT_TRUE(check(icon)) << narrow(word);
        // Every class but the Plus and task icons shows its badge in edit mode.
        const bool badged =
            std::u16string_view(word) != u"plus" && std::u16string_view(word) != u"task";
        // The null check keeps one failed creation from stopping the loop over the remaining
        // words.
        if (icon && badged) {
            icon->set_edit_mode(true);
            EXPECT_TRUE(node<Node>(*icon, u"delete").visible()) << narrow(word);
            icon->set_edit_mode(false);
            EXPECT_FALSE(node<Node>(*icon, u"delete").visible()) << narrow(word);
        }
    }
}

// A page file record of short ASCII texts: the int32 page, then each text as its length and its
// UTF-16LE units.
std::vector<unsigned char> record_bytes(int page, const std::string& word,
                                        const std::string& parameter) {
    // Only the low byte of the page is filled, and each length takes one byte, so this suits small
    // pages and short texts. Page 3 with "sms" and no parameter gives 3 0 0 0, 3, s 0 m 0 s 0, and
    // a final 0 for the empty text.
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(page), 0, 0, 0};
    for (const std::string* text : {&word, &parameter}) {
        bytes.push_back(static_cast<unsigned char>(text->size()));
        for (const char c : *text) {
            bytes.insert(bytes.end(), {static_cast<unsigned char>(c), 0});
        }
    }
    return bytes;
}

struct ByteSink : OutputStream {
    int write(const void* buffer, int n) override {
        const auto* first = static_cast<const unsigned char*>(buffer);
        bytes.insert(bytes.end(), first, first + n);
        // Reports every byte as written, so save sees a stream that does not fail.
        return n;
    }
    bool is_open() override { return true; }
    std::vector<unsigned char> bytes;
};

TEST_F(LiveIconsTest, EachClassSavesItsParameter) {
    // One record with all the fields filled serves every class, so a class that saved the wrong
    // field would give a visibly different text. The name is there for that reason too: no class
    // is expected to save it.
    AppletInfo record;
    record.link_path = u"\\S\\a.lnk";
    record.cpl_key = u"cplmain.cpl,3";
    record.name = u"Name";
    record.contact.id = 77;
    const std::pair<const char*, const char*> saved[] = {
        {"battery", ""},
        {"memory", ""},
        {"phone", ""},
        {"email", ""},
        {"sms", ""},
        {"calendar", "\\S\\a.lnk"},
        {"activesync", "\\S\\a.lnk"},
        {"profile", ""},
        {"clock", ""},
        {"camera", "\\S\\a.lnk"},
        {"ie", "\\S\\a.lnk"},
        {"link", "\\S\\a.lnk"},
        {"setting", "cplmain.cpl,3"},
        {"contact", "77"},
    };
    for (const auto& [word, parameter] : saved) {
        // The words are kept as plain chars for record_bytes and widened here for the factory,
        // which works because they are ASCII.
        const std::string text(word);
        const auto icon = make(std::u16string(text.begin(), text.end()), record);
        ASSERT_NE(icon, nullptr);
        ByteSink sink;
        EXPECT_TRUE(icon->save(sink, 3));
        EXPECT_EQ(sink.bytes, record_bytes(3, word, parameter)) << word;
    }
}

TEST_F(LiveIconsTest, StateIconsShowTheDeviceWhenMadeAndAtEveryStateChange) {
    // All the state is written before the icons are made, since each reads the device once in its
    // construction and not again until state_changed.
    ASSERT_TRUE(reg_set_dword(phone_state, u"Missed Call Count", 2));
    ASSERT_TRUE(reg_set_dword(sms_state, u"Count", 3));
    ASSERT_TRUE(reg_set_dword(email_state, u"Count", 0));
    ASSERT_TRUE(reg_set_dword(desktop_state, u"Count", 1));
    ASSERT_TRUE(reg_set_string(desktop_state, u"Descriptions", u"USB"));
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 2));

    const auto battery_icon = make(u"battery");
    const auto memory_icon = make(u"memory");
    const auto phone = make(u"phone");
    const auto sms = make(u"sms");
    const auto email = make(u"email");
    const auto sync = make(u"activesync");
    const auto profile = make(u"profile");

    EXPECT_EQ(text_of(*battery_icon, u"text"), u"Battery");
    // A capacity of 87 becomes a level between 0 and 1.
    EXPECT_DOUBLE_EQ(node<ProgressNode>(*battery_icon, u"power_progress").level(), 0.87);
    EXPECT_EQ(text_of(*memory_icon, u"phys"), u"75%");
    EXPECT_EQ(badge(*phone), std::pair(true, std::u16string(u"2")));
    EXPECT_EQ(badge(*sms), std::pair(true, std::u16string(u"3")));
    // With nothing unread the badge is hidden, yet its text is still set to "0".
    EXPECT_EQ(badge(*email), std::pair(false, std::u16string(u"0")));
    EXPECT_EQ(node<MultiNode>(*sync, u"indicator").current(), 1);
    // The sound modes used here map to child indexes like this: 0 to 0, 2 to 1 and 3 to 2.
    EXPECT_EQ(node<MultiNode>(*profile, u"indicator").current(), 1); // vibrate

    battery(""); // no information: the bar shows full
    meminfo(1000, 0);
    ASSERT_TRUE(reg_set_dword(phone_state, u"Missed Call Count", 0));
    ASSERT_TRUE(reg_set_dword(sms_state, u"Count", 0));
    ASSERT_TRUE(reg_set_dword(email_state, u"Count", 12));
    // Only the description is emptied while the connection count stays 1, and that alone must
    // bring the indicator back to state 0.
    ASSERT_TRUE(reg_set_string(desktop_state, u"Descriptions", u""));
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 3));
    state_changed();

    // The missing capacity file must not keep the old 0.87 or show an empty bar.
    EXPECT_DOUBLE_EQ(node<ProgressNode>(*battery_icon, u"power_progress").level(), 1.0);
    EXPECT_EQ(text_of(*memory_icon, u"phys"), u"100%");
    EXPECT_EQ(badge(*phone), std::pair(false, std::u16string(u"0")));
    EXPECT_EQ(badge(*sms), std::pair(false, std::u16string(u"0")));
    EXPECT_EQ(badge(*email), std::pair(true, std::u16string(u"12")));
    EXPECT_EQ(node<MultiNode>(*sync, u"indicator").current(), 0);
    EXPECT_EQ(node<MultiNode>(*profile, u"indicator").current(), 2); // silent: the third child

    // The other end of the range: with all memory available the used share is 0, and the text
    // still has its digit.
    meminfo(1000, 1000);
    state_changed();
    EXPECT_EQ(text_of(*memory_icon, u"phys"), u"0%");
    // Captions are set once: a refresh leaves them alone.
    EXPECT_EQ(text_of(*memory_icon, u"text"), u"Memory");
}

TEST_F(LiveIconsTest, StateIconsReadNothingBetweenStateChanges) {
    ASSERT_TRUE(reg_set_dword(sms_state, u"Count", 1));
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 0));
    const auto sms = make(u"sms");
    const auto profile = make(u"profile");
    const auto battery_icon = make(u"battery");

    // The device changes behind the icons' backs, with no state_changed, so what they show should
    // now be out of date.
    battery("10");
    ASSERT_TRUE(reg_set_dword(sms_state, u"Count", 5));
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 2));
    for (int frame = 0; frame < 5; ++frame) {
        draw(*sms);
        draw(*profile);
        draw(*battery_icon);
        // An unrelated event is sent along with each frame, because a listener that refreshed on
        // whatever event it got would also be wrong.
        model.notify(ModelEvent{ModelFlag::show_tasks});
    }
    EXPECT_EQ(badge(*sms), std::pair(true, std::u16string(u"1")));
    EXPECT_EQ(node<MultiNode>(*profile, u"indicator").current(), 0);
    EXPECT_DOUBLE_EQ(node<ProgressNode>(*battery_icon, u"power_progress").level(), 0.87);
    // The profile icon's reads of the sound mode, as the model logs them: one when it was made.
    EXPECT_EQ(sound_reads(), "SndGetSound 0\n");

    state_changed();
    EXPECT_EQ(badge(*sms), std::pair(true, std::u16string(u"5")));
    EXPECT_EQ(node<MultiNode>(*profile, u"indicator").current(), 1);
    EXPECT_DOUBLE_EQ(node<ProgressNode>(*battery_icon, u"power_progress").level(), 0.10);
    // Exactly one new line: a single state change makes a single read, and it sees the mode set
    // before the frames.
    EXPECT_EQ(sound_reads(), "SndGetSound 0\nSndGetSound 2\n");
}

TEST_F(LiveIconsTest, CalendarAndClockShowTodayAndTheTime) {
    AppletInfo record;
    record.link_path = u"\\Windows\\Start Menu\\Programs\\Calendar.lnk";
    const auto calendar = make(u"calendar", record);
    const auto clock = make(u"clock");

    // Captioned with the shortcut's own name, untranslated.
    EXPECT_EQ(text_of(*calendar, u"text"), u"Calendar");
    const DateTime now = DateTime::now();
    const SYSTEMTIME today = now.to_system_time();
    // SYSTEMTIME counts from Sunday; the icons from Monday.
    const int weekday = (today.wDayOfWeek + 6) % 7;
    EXPECT_EQ(text_of(*calendar, u"dayofweek"),
              properties.translate(u"DAY_OF_WEEK_" + std::u16string(1, u'0' + weekday)));
    // Guards the check above, which would also pass if the language file had no such entry and
    // both sides held the bare key.
    EXPECT_NE(text_of(*calendar, u"dayofweek").rfind(u"DAY_OF_WEEK_", 0), 0u);
    EXPECT_EQ(text_of(*calendar, u"day"), std::u16string(now.day_text()));
    // The day of the month has no leading zero.
    EXPECT_NE(text_of(*calendar, u"day")[0], u'0');
    EXPECT_EQ(text_of(*clock, u"text"), u"Clock");
    const std::u16string shown = text_of(*clock, u"time");
    EXPECT_TRUE(shown == now.time_text() || shown == DateTime::now().time_text());

    // A refresh writes what it shows again.
    node<TextNode>(*clock, u"time").set_text(u"stale");
    node<TextNode>(*calendar, u"day").set_text(u"stale");
    state_changed();
    EXPECT_NE(text_of(*clock, u"time"), u"stale");
    EXPECT_NE(text_of(*calendar, u"day"), u"stale");

    ByteSink sink;
    ASSERT_TRUE(calendar->save(sink, 1));
    // page 1, "calendar", then the shortcut's path as the parameter
    const std::string saved(sink.bytes.begin(), sink.bytes.end());
    // The length must be given, as the literal holds zero bytes and would otherwise end after the
    // C. It is 12 characters at 2 bytes each. The search cannot match the class word, which has a
    // small c and no extension.
    EXPECT_NE(saved.find(std::string("C\0a\0l\0e\0n\0d\0a\0r\0.\0l\0n\0k\0", 24)),
              std::string::npos);
}

TEST_F(LiveIconsTest, StateIconTapsStartTheirPrograms) {
    install_applets();
    for (const char* program : {"Windows/ctlpnl.exe", "Windows/cprog.exe", "Windows/Tmail.exe",
                                "Windows/poutlook.exe", "Windows/repllog.exe"}) {
        // A recorder stands in for each program and notes its name and arguments when it is
        // started.
        test::install_recorder(device, program);
    }
    write_link("Programs/Calendar.lnk", "\"\\Windows\\poutlook.exe\"");
    write_link("Programs/ActiveSync.lnk", "\"\\Windows\\repllog.exe\"");
    AppletInfo calendar_record;
    // The calendar and sync icons start what their record's shortcut points to, so they need a
    // path. The other icons in the table find their program without one and get an empty record.
    calendar_record.link_path = u"\\Windows\\Start Menu\\Programs\\Calendar.lnk";
    AppletInfo sync_record;
    sync_record.link_path = u"\\Windows\\Start Menu\\Programs\\ActiveSync.lnk";

    struct TapCase {
        const char16_t* word;
        const char16_t* button;
        AppletInfo record;
        // Each start is the program's name followed by its arguments. For the two shortcuts
        // without parameters the recorder is expected to see the program's own path, in lower
        // case, as the argument.
        std::vector<Launch> expected;
    };
    const TapCase cases[] = {
        {u"battery", u"btnBattery", {}, {{"ctlpnl.exe", "cplmain.cpl,3"}}},
        {u"memory", u"btnMemory", {}, {{"ctlpnl.exe", "cplmain.cpl,4"}}},
        {u"clock", u"btnClock", {}, {{"ctlpnl.exe", "cplmain.cpl,16"}}},
        {u"phone", u"btnPhone", {}, {{"cprog.exe"}}},
        {u"email", u"btnEmail", {}, {{"Tmail.exe"}}},
        // The platform hands the parameters over as one argument.
        {u"sms", u"btnSms", {}, {{"Tmail.exe", "-service \"SMS\""}}},
        {u"calendar",
         u"btnCalendar",
         calendar_record,
         {{"poutlook.exe", "\\windows\\poutlook.exe"}}},
        {u"activesync", u"btnActiveSync", sync_record, {{"repllog.exe", "\\windows\\repllog.exe"}}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(narrow(c.word));
        const auto icon = make(c.word, c.record);
        // A click reported for another node of the icon starts nothing.
        EXPECT_TRUE(launched_by([&] { tap(*icon, u"text"); }, 0).empty());
        // The whole list is compared, so a tap that started the right program twice would fail as
        // well.
        EXPECT_EQ(launched_by([&] { tap(*icon, c.button); }, c.expected.size()), c.expected);
    }
}

TEST_F(LiveIconsTest, WithoutAPowerAppletTheBatteryTapStartsNothing) {
    // The control panel program is installed but no applet file is, so the missing start can only
    // come from the failed applet lookup.
    test::install_recorder(device, "Windows/ctlpnl.exe");
    const auto icon = make(u"battery");
    EXPECT_TRUE(launched_by([&] { tap(*icon, u"btnBattery"); }, 0).empty());
}

TEST_F(LiveIconsTest, TheBatteryTapOpensTheFirstPowerAppletFound) {
    test::install_recorder(device, "Windows/ctlpnl.exe");
    const auto icon = make(u"battery");
    // The applet file arrives after the icon was made, so the tap itself must do the lookup. It is
    // the usual applet file under another name, and the expected number is 0 where cplmain.cpl
    // gets 3.
    fs::copy_file(shell_test::built_device / "Windows/cplmain.cpl",
                  device.host("Windows/powerg.cpl"));
    EXPECT_EQ(launched_by([&] { tap(*icon, u"btnBattery"); }, 1),
              (std::vector<Launch>{{"ctlpnl.exe", "powerg.cpl,0"}}));
}

TEST_F(LiveIconsTest, TheSmsTapPrefersTheVendorsChatProgram) {
    test::install_recorder(device, "Program Files/Parleo/Parleo.exe");
    // This value names the folder of the chat program. Without it, as in the test of all the taps,
    // the same button starts Tmail.exe with the SMS service parameter.
    ASSERT_TRUE(reg_set_string("HKEY_LOCAL_MACHINE\\Software\\Apps\\TALO Parleo", u"InstallDir",
                               u"\\Program Files\\Parleo"));
    const auto icon = make(u"sms");
    EXPECT_EQ(launched_by([&] { tap(*icon, u"btnSms"); }, 1),
              (std::vector<Launch>{{"Parleo.exe"}}));
}

TEST_F(LiveIconsTest, TheProfileTapAsksForTheProfileMenu) {
    const auto icon = make(u"profile");
    // The caption belongs to the icon but is not its button, so nothing may be sent.
    tap(*icon, u"text");
    EXPECT_TRUE(heard.events.empty());
    tap(*icon, u"btnProfile");
    ASSERT_EQ(heard.events.size(), 1u);
    ModelEvent expected{ModelFlag::show_profile_menu};
    // The flags are compared as a whole, so an extra flag beside the menu request would fail. The
    // point stays at its default, unlike the contact icon's event, which carries the icon's
    // centre.
    EXPECT_EQ(heard.events[0].flags, expected.flags);
    EXPECT_EQ(heard.events[0].point, Point{});
}

TEST_F(LiveIconsTest, CameraAndBrowserStartTheirShortcutsOnly) {
    // evil.exe gets a recorder as well, so if a record naming it directly were followed, the start
    // would show up.
    for (const char* program : {"Windows/camera.exe", "Windows/iexplore.exe", "Windows/evil.exe"}) {
        test::install_recorder(device, program);
    }
    write_link("Programs/Pictures.lnk", "\"\\Windows\\camera.exe\"");
    write_link("Programs/Internet Explorer.lnk", "\"\\Windows\\iexplore.exe\"");
    ASSERT_TRUE(properties.load(u"%app_path%/english.lng"));
    AppletInfo camera_record;
    camera_record.link_path = u"\\Windows\\Start Menu\\Programs\\Pictures.lnk";
    AppletInfo browser_record;
    browser_record.link_path = u"\\Windows\\Start Menu\\Programs\\Internet Explorer.lnk";
    const auto camera = make(u"camera", camera_record);
    const auto browser = make(u"ie", browser_record);
    // The caption comes from the shortcut's file name without its extension, passed through the
    // language file. The calendar's caption, by contrast, is left untranslated.
    EXPECT_EQ(text_of(*camera, u"text"), properties.translate(u"Pictures"));
    EXPECT_EQ(launched_by([&] { tap(*camera, u"btnCamera"); }, 1),
              (std::vector<Launch>{{"camera.exe", "\\windows\\camera.exe"}}));
    EXPECT_EQ(launched_by([&] { tap(*browser, u"btnIE"); }, 1),
              (std::vector<Launch>{{"iexplore.exe", "\\windows\\iexplore.exe"}}));

    // Records as a page file may hold them: empty, a program, a shortcut outside the Start menu.
    for (const char16_t* path : {u"", u"\\Windows\\evil.exe", u"\\Temp\\evil.lnk"}) {
        AppletInfo record;
        record.link_path = path;
        const auto icon = make(u"camera", record);
        // The icon is still created from such a record and may be tapped; the refusal shows only
        // in that nothing starts.
        EXPECT_TRUE(launched_by([&] { tap(*icon, u"btnCamera"); }, 0).empty()) << narrow(path);
    }
}

TEST_F(LiveIconsTest, OnlyShortcutsOfTheStartMenuAreLinks) {
    model.load_links();
    struct LinkCase {
        const char16_t* path;
        bool accepted;
    };
    write_link("Programs/Notes.lnk", "\\Windows\\notes.exe");
    // The check is on the path's text alone: Top.lnk is accepted although the test does not create
    // it. Letter case is ignored and %programs% is expanded before the path is compared.
    const LinkCase cases[] = {
        {u"\\Windows\\Start Menu\\Programs\\Notes.lnk", true},
        {u"\\windows\\start menu\\programs\\notes.LNK", true},
        {u"%programs%\\Notes.lnk", true},
        {u"\\Windows\\Start Menu\\Top.lnk", true},
        {u"\\Windows\\Start Menu", false},
        {u"\\Windows\\Start Menu\\Programs\\notes.exe", false},
        {u"\\Windows\\Start Menu\\..\\evil.lnk", false},
        {u"\\Windows\\Start Menu\\Programs\\..\\..\\evil.lnk", false},
        {u"\\Windows\\Start Menu\\.\\Top.lnk", false},
        {u"\\Windows\\Start Menus\\x.lnk", false},
        {u"\\Temp\\x.lnk", false},
        {u"\\Windows\\ctlpnl.exe", false},
        {u"", false},
    };
    for (const LinkCase& c : cases) {
        EXPECT_EQ(is_start_menu_link(c.path), c.accepted) << narrow(c.path);
    }
}

TEST_F(LiveIconsTest, AShortcutIconShowsItsShortcutsIconAndStartsIt) {
    fs::copy_file(shell_test::built_device / "Windows/standin.exe",
                  device.host("Windows/standin.exe"));
    fs::copy(shell_test::built_device / "Windows/standin.exe.res",
             device.host("Windows/standin.exe.res"), fs::copy_options::recursive);
    test::install_recorder(device, "Windows/notes.exe");
    write_link("Programs/Word Mobile.lnk", "\"\\Windows\\standin.exe\"");
    write_link("Programs/Notes.lnk", "\"\\Windows\\notes.exe\" -new");
    // Other handles, such as the program's icon, are alive already, so the checks compare with
    // these starting counts and not with fixed numbers.
    const std::size_t live_before = ce::icon_counts().live;
    const std::size_t bad_before = ce::icon_counts().bad_destroys;
    {
        AppletInfo record;
        record.link_path = u"\\Windows\\Start Menu\\Programs\\Word Mobile.lnk";
        const auto icon = make(u"link", record);
        draw(*icon);
        const IconNode& shown = node<IconNode>(*icon, u"iconnode");
        ASSERT_TRUE(shown.has_icon());
        // A different handle means the shortcut's own icon was found, since the program's icon is
        // what is shown when the lookup fails.
        EXPECT_NE(shown.hicon(), model.application_icon());
        EXPECT_EQ(text_of(*icon, u"text"), u"Word Mobile");
        // One more live handle: the shortcut's icon was loaded by the draw and now belongs to the
        // shortcut icon, which has to destroy it.
        EXPECT_EQ(ce::icon_counts().live, live_before + 1);
        // Drawn again: resolved once.
        draw(*icon);
        EXPECT_EQ(ce::icon_counts().live, live_before + 1);
    }
    // The shortcut's icon went with the icon; nothing else was destroyed.
    EXPECT_EQ(ce::icon_counts().live, live_before);
    EXPECT_EQ(ce::icon_counts().bad_destroys, bad_before);

    AppletInfo notes;
    notes.link_path = u"\\Windows\\Start Menu\\Programs\\Notes.lnk";
    const auto icon = make(u"link", notes);
    EXPECT_EQ(launched_by([&] { tap(*icon, u"btnLink"); }, 1),
              (std::vector<Launch>{{"notes.exe", "-new"}}));
}

TEST_F(LiveIconsTest, ShortcutIconsThatShowTheProgramsIcon) {
    // Kept for comparison, because this handle belongs to the model. An icon that falls back to it
    // only borrows it and must not destroy it.
    const HICON application = model.application_icon();
    ASSERT_NE(application, nullptr);
    write_link("icon.lnk", "\"\\Windows\\standin.exe\"");
    // Not a shortcut's text: its target reads empty.
    std::ofstream(device.host("Windows/Start Menu/Programs/Gone.lnk")) << "no command";
    test::install_recorder(device, "Windows/evil.exe");
    const std::size_t live_before = ce::icon_counts().live;
    const std::size_t bad_before = ce::icon_counts().bad_destroys;
    struct FallbackCase {
        const char16_t* path;
        const char16_t* caption;
        // Says whether the draw is expected to get as far as reading the shortcut's target, which
        // is seen from the log.
        bool target_read;
    };
    const FallbackCase cases[] = {
        {u"\\Windows\\Start Menu\\icon.lnk", u"icon", false},
        // Its icon loads, but it has no target: the loaded handle is not kept.
        {u"\\Windows\\Start Menu\\Programs\\Gone.lnk", u"Gone", true},
        // Records as a page file may hold them: neither read nor asked for an icon.
        {u"\\Windows\\evil.exe", u"evil", false},
        {u"\\Windows\\Start Menu\\..\\evil.lnk", u"evil", false},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        // Taken anew for each case, since the log keeps the entries of the cases before.
        const std::size_t reads_before = target_reads();
        {
            AppletInfo record;
            record.link_path = c.path;
            const auto icon = make(u"link", record);
            draw(*icon);
            EXPECT_EQ(node<IconNode>(*icon, u"iconnode").hicon(), application);
            // The caption is the file name without its extension even when the path itself is
            // refused.
            EXPECT_EQ(text_of(*icon, u"text"), c.caption);
            EXPECT_EQ(target_reads(), reads_before + (c.target_read ? 1 : 0));
            // Nothing that could start is installed but the program a page file might name.
            EXPECT_TRUE(launched_by([&] { tap(*icon, u"btnLink"); }, 0).empty());
        }
        // The program's icon lives on; no handle leaked or was destroyed twice.
        EXPECT_EQ(ce::icon_counts().live, live_before);
        EXPECT_EQ(ce::icon_counts().bad_destroys, bad_before);
        // The model must still hand out the same handle after the borrowing icon has gone, which
        // would not hold if it had been destroyed and loaded again.
        EXPECT_EQ(model.application_icon(), application);
    }
    // A shortcut icon never drawn (on a page never shown) destroys nothing when it goes.
    {
        AppletInfo record;
        record.link_path = u"\\Windows\\Start Menu\\icon.lnk";
        // The icon is a temporary, so it is destroyed at the end of this statement without having
        // been drawn.
        make(u"link", record);
    }
    EXPECT_EQ(ce::icon_counts().bad_destroys, bad_before);
    EXPECT_EQ(ce::icon_counts().live, live_before);
}

TEST_F(LiveIconsTest, SettingIconsShowTheirAppletAndOpenOnlyAcceptedKeys) {
    install_applets();
    test::install_recorder(device, "Windows/ctlpnl.exe");
    fs::create_directories(device.host("Temp/lib"));
    // A working applet is placed outside the Windows folder, so the two keys that name it are
    // refused for their path and not because the file is missing.
    fs::copy_file(shell_test::built_device / "Windows/cplmain.cpl",
                  device.host("Temp/lib/evil.cpl"));
    const HICON application = model.application_icon();
    const std::size_t bad_before = ce::icon_counts().bad_destroys;

    struct SettingCase {
        const char16_t* key;
        const char16_t* name;
        // Tells whether the model's lookup accepts the key. If not, the icon keeps the stored
        // name, shows the program's icon and opens the control panel with no argument.
        bool found;
        std::vector<Launch> expected;
    };
    const SettingCase cases[] = {
        {u"cplmain.cpl,3", u"stored name", true, {{"ctlpnl.exe", "cplmain.cpl,3"}}},
        {u"CPLMAIN.CPL,04", u"stored name", true, {{"ctlpnl.exe", "cplmain.cpl,4"}}},
        // Nothing the model's lookup refuses reaches the control panel.
        {u"", u"", false, {{"ctlpnl.exe"}}},
        {u"\\Temp\\lib\\evil.cpl,0", u"stored name", false, {{"ctlpnl.exe"}}},
        {u"..\\Temp\\lib\\evil.cpl,0", u"stored name", false, {{"ctlpnl.exe"}}},
        {u"cplmain.cpl,99", u"stored name", false, {{"ctlpnl.exe"}}},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(narrow(c.key));
        AppletInfo record;
        record.type = u"setting";
        record.cpl_key = c.key;
        record.name = c.name;
        const auto icon = make(u"setting", record);
        // Before the first draw the caption is the name stored in the record; the lookup that
        // replaces it runs in the draw below.
        EXPECT_EQ(text_of(*icon, u"text"), c.name);
        draw(*icon);
        const IconNode& shown = node<IconNode>(*icon, u"iconnode");
        // The cache is asked with the normalised key, taken from the expected start's argument. In
        // the refused cases there is no such argument, so a filler key is used and its result is
        // not checked.
        HICON cached = model.cached_icon(
            c.found ? std::u16string(c.expected[0][1].begin(), c.expected[0][1].end())
                    : std::u16string(u"none"));
        if (c.found) {
            EXPECT_NE(cached, nullptr);
            // The icon shows the cache's own handle and not a copy, so it must leave it alone when
            // it goes. The check of bad_destroys after the loop covers this.
            EXPECT_EQ(shown.hicon(), cached);
            EXPECT_NE(text_of(*icon, u"text"), c.name); // the applet's own name
        } else {
            EXPECT_EQ(shown.hicon(), application);
            EXPECT_EQ(text_of(*icon, u"text"), c.name);
        }
        // One start is expected in every case, since a refused key still opens the control panel.
        EXPECT_EQ(launched_by([&] { tap(*icon, u"btnLink"); }, 1), c.expected);
    }
    EXPECT_EQ(ce::icon_counts().bad_destroys, bad_before);

    // A start that fails shows the program's icon.
    AppletInfo record;
    record.cpl_key = u"cplmain.cpl,3";
    const auto icon = make(u"setting", record);
    draw(*icon);
    // Asserted first, because otherwise the last check could pass with an icon that had shown the
    // program's icon all along.
    ASSERT_NE(node<IconNode>(*icon, u"iconnode").hicon(), application);
    // With its program gone the start fails, and the tap itself must change the shown icon, as no
    // draw follows it.
    fs::remove(device.host("Windows/ctlpnl.exe"));
    tap(*icon, u"btnLink");
    EXPECT_EQ(node<IconNode>(*icon, u"iconnode").hicon(), application);
}

} // namespace
