// The home form over the default skin in one process, headless: the icon grid it fits to the
// screen, the pages it reads and writes, how it keeps a damaged pages file aside, its keys, its
// drag hint and its state timer (on the test clock).
#include "shell/form_main.h"

#include "platform/byte_buffer.h"
#include "platform/memory_input_stream.h"
#include "shell/home/pages_file.h"

#include "ce/kernel/module.h"
#include "ce/locale/time.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "platform/active_scheduler.h"
#include "platform/registry.h"
#include "shell/icons/applet_icon.h"
#include "shell/nodes/icon_page.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/game_base.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_choice.h"
#include "tests/shell/shell_device.h"
#include "tests/support/host_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace shell_test;

// Test times are counted from this tick through at(), so at(5000) sets the clock to 7,005,000.
constexpr DWORD start_tick = 7'000'000;
constexpr const char* settings_key = "HKEY_CURRENT_USER\\Software\\TALO\\Hearthpane";

// The binary form of one page record: int32 page, then the two strings (short counts only).
std::string record(int page, const std::u16string& type, const std::u16string& parameter) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((static_cast<unsigned>(page) >> (8 * i)) & 0xFF));
    }
    for (const std::u16string* text : {&type, &parameter}) {
        bytes.push_back(static_cast<char>(text->size()));
        for (char16_t unit : *text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
    }
    return bytes;
}

// Only the low byte is filled, so n must fit in one byte: 150 becomes 96 00 00 00. The braces list
// single characters; a plain literal would end at its first zero.
std::string count_field(int n) {
    return std::string{static_cast<char>(n), 0, 0, 0};
}

// The records a saved file holds, as type word and parameter (the page index apart).
std::vector<PageRecord> saved_records(const fs::path& file) {
    const std::string bytes = test::file_contents(file);
    const ByteBuffer buffer(static_cast<int>(bytes.size()), bytes.data());
    MemoryInputStream stream(buffer);
    return read_page_records(stream).value_or(std::vector<PageRecord>{});
}

// Keeps the order of the records, so comparing two lists checks the order of the icons as well as
// their types.
std::vector<std::u16string> types_of(const std::vector<PageRecord>& records) {
    std::vector<std::u16string> types;
    for (const PageRecord& record : records) {
        types.push_back(record.type);
    }
    return types;
}

// A shortcut file in the device's form: a count, '#', the command.
std::string shortcut(const std::string& command) {
    return std::to_string(command.size()) + "#" + command;
}

class StateCounter : public ModelListener {
public:
    void on_event(const ModelEvent& event) override {
        // An event counts once if it carries state_changed, whatever else it carries, and other
        // events leave the number alone.
        states += event.has(ModelFlag::state_changed) ? 1 : 0;
    }
    int states = 0;
};

class FormMainTest : public testing::Test {
protected:
    FormMainTest() {
        // The test clock is set before the shell's objects exist, so a timer started later
        // measures from start_tick and not from real time.
        ce::set_test_tick_count(start_tick);
        install_shell_files(device);
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    }
    ~FormMainTest() override {
        // The form saves its pages as it goes, so it is destroyed first, while store, model and
        // application still exist. The real clock returns once they are all gone.
        form.reset();
        counter.reset();
        model.reset();
        store.reset();
        application.reset();
        ce::use_real_tick_count();
    }

    // The application, model and skin of a shell on a screen of that size.
    void start(const char* screen_setting = "480x640@192") {
        // Emplacing ends the previous setting before the new one begins, so a test may start the
        // shell several times with different screens.
        screen.emplace("CE_SCREEN", screen_setting);
        application = std::make_unique<Application>(u"Hearthpane");
        application->enter_direct_mode(0);
        model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
        // Made before the form, because the form raises its first state event while it is being
        // built and the counter has to hear it.
        counter = std::make_unique<StateCounter>();
        store = std::make_unique<Properties>();
        ASSERT_TRUE(load_startup_language(*store, u"Hearthpane"));
        ASSERT_TRUE(load_startup_skin(*store, u"Hearthpane", u""));
    }
    void make_form() { form = std::make_unique<FormMain>(*store); }

    // A pen held on the first icon for more than half a second, frame by frame, then lifted.
    void long_press() {
        const Point at{form->page()->position().x + 20, form->page()->position().y + 20};
        PointerEvent pen{at.x, at.y, pen_time, 0, true, false};
        form->pointer_button(pen);
        for (int frame = 0; frame < 6; ++frame) {
            pen_time += 125;
            form->life_cycle(0.125);
        }
        pen.pressed = false;
        pen.time = pen_time;
        form->pointer_button(pen);
    }
    std::uint32_t pen_time = 100000;

    fs::path pages_file() const { return device.host("Program Files/Hearthpane/pages.db"); }

    void pump() { pump_all_messages(); }
    // Moves the test clock to start_tick + ms and runs the timers due by then.
    void at(DWORD ms) { run_timers_at(start_tick + ms); }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    // Empty until start(), because the screen size is chosen by the test.
    std::optional<test::ScopedEnv> screen;
    const ShellNodeTypes shell_node_types;
    std::unique_ptr<Application> application;
    std::unique_ptr<SystemModel> model;
    std::unique_ptr<StateCounter> counter;
    std::unique_ptr<Properties> store;
    std::unique_ptr<FormMain> form;
};

TEST_F(FormMainTest, TheGridFitsCellsOfSixtyBySeventyTwoAtTheSkinsScale) {
    struct Case {
        const char* screen;
        int columns, rows, per_page;
    };
    // The turned grid bounds the count: 240 x 320 holds 4 x 4 cells but 5 x 3 turned.
    for (const Case& c : {Case{"240x320@96", 4, 4, 15}, Case{"480x640@192", 4, 4, 15},
                          Case{"320x240@96", 5, 3, 15}}) {
        SCOPED_TRACE(c.screen);
        // The old objects go first, in the destructor's order. Assigning in start() alone would
        // build a new application while the old one and its form were still alive.
        form.reset();
        counter.reset();
        model.reset();
        store.reset();
        application.reset();
        start(c.screen);
        make_form();
        EXPECT_EQ(form->page()->columns(), c.columns);
        EXPECT_EQ(form->page()->rows(), c.rows);
        EXPECT_EQ(form->page()->per_page(), c.per_page);
    }
}

TEST_F(FormMainTest, AFirstStartFillsPageZeroWithTheBuiltInIconsAndTheKnownPrograms) {
    const fs::path menu = device.host("Windows/Start Menu/Programs");
    fs::create_directories(menu / "Office");
    test::put_file(menu / "Notes.lnk", shortcut("\\Windows\\notes.exe"));
    test::put_file(menu / "Office/Word Mobile.lnk", shortcut("\\Windows\\pword.exe -n"));
    test::put_file(menu / "Internet Explorer.lnk", shortcut("iexplore.exe"));
    // In the menu but not among the known programs, so it must leave no record behind.
    test::put_file(menu / "Solitaire.lnk", shortcut("\\Windows\\solitare.exe"));
    test::put_file(menu / "Calendar.lnk", shortcut(":MSCALENDAR"));
    test::put_file(menu / "Contacts.lnk", shortcut(":MSCONTACTS"));
    // The two shortcuts above name a key instead of a program. These values lead both to the same
    // executable with different arguments.
    ASSERT_TRUE(reg_set_string("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\:MSCALENDAR",
                               u"1", u"poutlook.exe calendar"));
    ASSERT_TRUE(reg_set_string("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\:MSCONTACTS",
                               u"1", u"poutlook.exe contacts"));
    start();
    make_form();
    // The form has already saved when its constructor returns, so the file can be read without a
    // pump or a frame.
    const std::vector<PageRecord> records = saved_records(pages_file());
    // The built-in icons in their order, then the known programs in the order of the links map:
    // the browser under its fixed key first, then the shortcuts by path; the calendar shortcut
    // becomes a calendar icon, the contacts one (the same program) a plain shortcut.
    const std::vector<std::u16string> expected{
        u"plus",  u"phone",  u"sms", u"task",     u"email", u"battery", u"profile",
        u"clock", u"memory", u"ie",  u"calendar", u"link",  u"link",    u"link"};
    EXPECT_EQ(types_of(records), expected);
    ASSERT_EQ(records.size(), expected.size());
    for (const PageRecord& record : records) {
        EXPECT_EQ(record.page, 0);
    }
    // Nine built-in icons take indices 0 to 8, so the shortcuts begin at 9. Just the end of the
    // path is compared.
    EXPECT_TRUE(records[9].parameter.ends_with(u"\\Internet Explorer.lnk"));
    EXPECT_TRUE(records[10].parameter.ends_with(u"\\Calendar.lnk"));
    EXPECT_TRUE(records[11].parameter.ends_with(u"\\Contacts.lnk"));
    EXPECT_TRUE(records[12].parameter.ends_with(u"\\Notes.lnk"));
    EXPECT_TRUE(records[13].parameter.ends_with(u"\\Office\\Word Mobile.lnk"));
    EXPECT_EQ(form->page()->count(0), 14);
}

TEST_F(FormMainTest, EveryIconTypeIsReadAndWrittenBackAsItWas) {
    const fs::path menu = device.host("Windows/Start Menu/Programs");
    fs::create_directories(menu);
    test::put_file(menu / "Notes.lnk", shortcut("\\Windows\\notes.exe"));
    const std::u16string notes = u"\\Windows\\Start Menu\\Programs\\Notes.lnk";
    // Sixteen records: fifteen fill page 0 to its limit and the last goes to page 1. Calendar,
    // camera and others all point at the Notes shortcut, so the type must come from the saved word
    // and not be worked out again from the program. Plus and task are included because the form
    // adds them when they are missing.
    const std::string layout =
        count_field(16) + record(0, u"plus", u"") + record(0, u"task", u"") +
        record(0, u"battery", u"") + record(0, u"memory", u"") + record(0, u"phone", u"") +
        record(0, u"email", u"") + record(0, u"sms", u"") + record(0, u"calendar", notes) +
        record(0, u"activesync", notes) + record(0, u"profile", u"") + record(0, u"clock", u"") +
        record(0, u"camera", notes) + record(0, u"ie", notes) + record(0, u"link", notes) +
        record(0, u"setting", u"cplmain.cpl,3") + record(1, u"contact", u"12");
    test::put_file(pages_file(), layout);
    start();
    make_form();
    EXPECT_EQ(form->page()->count(0), 15);
    EXPECT_EQ(form->page()->count(1), 1);
    EXPECT_EQ(test::file_contents(pages_file()), layout);
}

TEST_F(FormMainTest, TenFullPagesAreReadAndWrittenBackAsTheyWere) {
    std::string layout = count_field(150) + record(0, u"plus", u"") + record(0, u"task", u"");
    for (int page = 0; page < 10; ++page) {
        // Page 0 starts at slot 2, since the plus and task records above already take two of its
        // fifteen places. In all that makes 10 * 15 = 150, the number in the count field.
        for (int slot = page == 0 ? 2 : 0; slot < 15; ++slot) {
            layout += record(page, slot % 2 == 0 ? u"clock" : u"memory", u"");
        }
    }
    test::put_file(pages_file(), layout);
    start();
    make_form();
    ASSERT_EQ(form->page()->page_count(), 10);
    for (int page = 0; page < 10; ++page) {
        EXPECT_EQ(form->page()->count(page), 15) << page;
    }
    EXPECT_EQ(test::file_contents(pages_file()), layout);
}

TEST_F(FormMainTest, ChosenShortcutsAndSettingsBecomeTheIconsTheyStandFor) {
    const fs::path menu = device.host("Windows/Start Menu/Programs");
    fs::create_directories(menu);
    test::put_file(menu / "Camera.lnk", shortcut("\\Windows\\camera.exe"));
    test::put_file(menu / "Notes.lnk", shortcut("\\Windows\\notes.exe"));
    test::put_file(menu / "ActiveSync.lnk", shortcut("\\Windows\\repllog.exe"));
    // The settings are read from a real control panel file, so the built one is copied to the
    // device.
    fs::copy_file(built_device / "Windows/cplmain.cpl", device.host("Windows/cplmain.cpl"));
    test::put_file(pages_file(),
                   count_field(2) + record(0, u"plus", u"") + record(0, u"task", u""));
    start();
    make_form();
    // The chosen keys below are looked up among the model's links and settings, so both are loaded
    // before the events go out.
    model->load_links();
    model->load_settings();
    const std::u16string programs = u"\\Windows\\Start Menu\\Programs\\";

    ModelEvent links{ModelFlag::applets_chosen};
    links.kind = u"link";
    // A key is either a fixed name or a shortcut's path. AppletCamera still ends as a camera icon
    // that carries the path of its shortcut, and repllog.exe makes an activesync icon out of a
    // plain path.
    links.applet_keys = {u"AppletCamera", programs + u"Notes.lnk", programs + u"ActiveSync.lnk",
                         u"AppletPhone"};
    model->notify(links);
    ModelEvent settings{ModelFlag::applets_chosen};
    settings.kind = u"setting";
    // Entries 3, 4 and 16 become battery, memory and clock icons, while 0 stays a setting with its
    // key as parameter. The change happens when a setting is chosen: a saved "setting" record with
    // entry 3 is read back unchanged in the test of all types.
    settings.applet_keys = {u"cplmain.cpl,3", u"cplmain.cpl,4", u"cplmain.cpl,16", u"AppletProfile",
                            u"cplmain.cpl,0"};
    model->notify(settings);
    ModelEvent other{ModelFlag::applets_chosen};
    // The kind decides how keys are read: a settings key sent as a contact adds no icon, so the
    // total stays at 2 + 4 + 5 = 11.
    other.kind = u"contact";
    other.applet_keys = {u"cplmain.cpl,3"};
    model->notify(other);

    const std::vector<PageRecord> records = saved_records(pages_file());
    const std::vector<std::u16string> expected{u"plus",       u"task",    u"camera",  u"link",
                                               u"activesync", u"phone",   u"battery", u"memory",
                                               u"clock",      u"profile", u"setting"};
    EXPECT_EQ(types_of(records), expected);
    ASSERT_EQ(records.size(), expected.size());
    EXPECT_EQ(records[2].parameter, programs + u"Camera.lnk");
    EXPECT_EQ(records[3].parameter, programs + u"Notes.lnk");
    EXPECT_EQ(records[4].parameter, programs + u"ActiveSync.lnk");
    EXPECT_EQ(records[10].parameter, u"cplmain.cpl,0");
}

TEST_F(FormMainTest, ALayoutIsReadAndWrittenBackAsItWas) {
    // Task stands before plus, the reverse of the default order, so a load that sorted the icons
    // would show up.
    const std::string layout = count_field(2) + record(0, u"task", u"") + record(0, u"plus", u"");
    test::put_file(pages_file(), layout);
    start();
    make_form();
    EXPECT_EQ(form->page()->count(0), 2);
    EXPECT_EQ(test::file_contents(pages_file()), layout);
    form.reset(); // saved again at the end
    EXPECT_EQ(test::file_contents(pages_file()), layout);
    EXPECT_FALSE(fs::exists(device.host("Program Files/Hearthpane/pages.db.new")));
}

// A load saves the layout it has just read: a file that already holds it stays the same file, one
// that differs is replaced. Either way a temporary file that a killed save left goes.
TEST_F(FormMainTest, ALoadReplacesTheFileOnlyWhenTheLayoutDiffersFromIt) {
    // Tells whether a path still names the same file. Writing in place keeps the inode, while
    // putting a new file over the path changes it. A failed stat gives 0.
    const auto inode_of = [](const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const std::string whole = count_field(2) + record(0, u"plus", u"") + record(0, u"task", u"");
    const std::string without_task = count_field(1) + record(0, u"plus", u"");
    start();
    for (const std::string& layout : {whole, without_task}) {
        SCOPED_TRACE(layout == whole ? "same layout" : "layout without the task icon");
        // Destroying the form saves its pages, so this comes before the test writes its file; the
        // other way round the save would overwrite it.
        form.reset();
        test::put_file(pages_file(), layout);
        // Stands for the remains of a save that was cut off.
        test::put_file(pages_file().string() + ".new", "cut");
        const ino_t before = inode_of(pages_file());
        make_form();
        EXPECT_EQ(test::file_contents(pages_file()), whole);
        // Compares two yes-or-no answers: the inode must stay for the same layout and must change
        // when the missing task icon was added.
        EXPECT_EQ(inode_of(pages_file()) == before, layout == whole);
        EXPECT_FALSE(fs::exists(pages_file().string() + ".new"));
    }
}

TEST_F(FormMainTest, RecordsOnALaterPageMakeThePagesBeforeItAndPlusAndTaskReturnToPageZero) {
    test::put_file(pages_file(), count_field(1) + record(3, u"task", u""));
    start();
    make_form();
    // A record on page 3 brings pages 0 to 3 into being. Empty pages have no records of their own,
    // so the saved file keeps them only through the page number of the task icon.
    ASSERT_EQ(form->page()->page_count(), 4);
    EXPECT_EQ(form->page()->count(0), 1); // the Plus icon, which the file lacked
    EXPECT_EQ(form->page()->count(1), 0);
    EXPECT_EQ(form->page()->count(2), 0);
    EXPECT_EQ(form->page()->count(3), 1);
    // Task was present and keeps its page; just the missing plus is added, and on page 0.
    EXPECT_EQ(test::file_contents(pages_file()),
              count_field(2) + record(0, u"plus", u"") + record(3, u"task", u""));
}

TEST_F(FormMainTest, RecordsThatMakeNoIconAreSkipped) {
    // An unknown word, a negative page, a contact id that is no number.
    test::put_file(pages_file(), count_field(4) + record(0, u"Plus", u"") +
                                     record(-1, u"task", u"") + record(0, u"contact", u"x12") +
                                     record(0, u"plus", u""));
    start();
    make_form();
    EXPECT_EQ(test::file_contents(pages_file()),
              count_field(2) + record(0, u"plus", u"") + record(0, u"task", u""));
}

TEST_F(FormMainTest, AFileThatCannotBeTakenWholeIsKeptAsideAndTheDefaultPageShown) {
    const std::string good = record(0, u"plus", u"") + record(0, u"task", u"");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"a count larger than the records", count_field(3) + good},
        {"a record cut short", count_field(2) + good.substr(0, good.size() - 3)},
        {"a count of a billion", std::string{0, 0, 0, 0x40} + good},
        {"a negative count", std::string{'\xff', '\xff', '\xff', '\xff'} + good},
        {"a page far beyond any written", count_field(1) + record(100000, u"plus", u"")},
        {"three bytes", std::string{1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The form saves when it is destroyed, so it has to go before the damaged bytes are
        // written.
        form.reset();
        counter.reset();
        model.reset();
        store.reset();
        application.reset();
        // Removes the copy from the case before, so the one compared below was made by this case.
        fs::remove(device.host("Program Files/Hearthpane/pages.db.bad"));
        test::put_file(pages_file(), c.bytes);
        start();
        make_form();
        // The copy must match byte for byte, so that nothing of the user's layout is lost.
        EXPECT_EQ(test::file_contents(device.host("Program Files/Hearthpane/pages.db.bad")),
                  c.bytes);
        EXPECT_EQ(form->page()->page_count(), 1);
        EXPECT_GE(form->page()->count(0), 2);
        EXPECT_NE(test::file_contents(pages_file()), c.bytes);
    }
}

TEST_F(FormMainTest, AnIconTheSkinCannotBuildIsLeftOutWithALogLine) {
    // The default skin without its task icon, drawn and compiled as the build does.
    const fs::path art = device.host("Temp/art");
    fs::create_directories(art);
    ASSERT_EQ(test::SpawnedProcess(fs::path(HP_BIN_DIR) / "skinart", {art.string()}).wait(60s), 0);
    std::string source = test::file_contents(fs::path(HP_SOURCE_DIR) / "skins/default/skin.xml");
    const std::string task_template = "<template name=\"TaskIcon\">";
    const auto at = source.find(task_template);
    ASSERT_NE(at, std::string::npos);
    // Renaming the template keeps the XML well-formed and the rest of the skin complete, so the
    // task icon is the one thing that cannot be built.
    source.replace(at, task_template.size(), "<template name=\"Unused\">");
    test::put_file(art / "skin.xml", source);
    // Compiles over the installed default skin, and so has to finish before start() loads it.
    ASSERT_EQ(test::SpawnedProcess(
                  fs::path(HP_BIN_DIR) / "skinc",
                  {(art / "skin.xml").string(),
                   device.host("Program Files/Hearthpane/skins/bin/default.skin").string()})
                  .wait(60s),
              0);
    test::put_file(pages_file(),
                   count_field(2) + record(0, u"task", u"") + record(0, u"plus", u""));
    start();
    make_form();
    EXPECT_EQ(form->page()->count(0), 1);
    EXPECT_NE(
        test::log_text(device, "shell_tests").find("icon task left out: no template TaskIcon\n"),
        std::string::npos);
    // The icon that could not be built is dropped from the saved file too, and the count goes down
    // to 1.
    EXPECT_EQ(test::file_contents(pages_file()), count_field(1) + record(0, u"plus", u""));
}

TEST_F(FormMainTest, ArrowKeysAndEnterEndADragAndAreTaken) {
    start();
    make_form();
    for (KeyCode code :
         {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down, KeyCode::Enter}) {
        // Set again for each key, because the key before it may have ended edit mode.
        form->page()->set_edit_mode(true);
        EXPECT_TRUE(form->on_key(KeyEvent{code, true, true}));
        // The release must be taken as well as the press, or half a key stroke would go on to
        // someone else.
        EXPECT_TRUE(form->on_key(KeyEvent{code, false, false}));
    }
    // Shows that the form does not simply claim all keys: a soft key is left for others.
    EXPECT_FALSE(form->on_key(KeyEvent{KeyCode::SoftLeft, true, true}));
}

TEST_F(FormMainTest, TheDragHintShowsOnceAtTheFirstEditModeWhenAskedFor) {
    ASSERT_TRUE(reg_set_dword(settings_key, u"First", 1));
    start();
    make_form();
    Node* hint = form->find_child(u"dragpanel");
    ASSERT_NE(hint, nullptr);
    // The form is not on the application's stack, so the test lays it out and runs a frame itself.
    // long_press() then reads a page position that is already settled.
    form->set_horizontal(0, 480);
    form->set_vertical(0, 640);
    form->life_cycle(0.02);
    EXPECT_FALSE(hint->visible());
    long_press();
    ASSERT_TRUE(form->page()->in_edit_mode());
    EXPECT_TRUE(hint->visible());
    EXPECT_FALSE(form->page()->enabled());
    // Starts at 7 so that the 0 checked below must have come from the registry.
    DWORD first = 7;
    EXPECT_TRUE(reg_get_dword(settings_key, u"First", first));
    EXPECT_EQ(first, 0u);

    Node* back = hint->find_child(u"btnBack");
    ASSERT_NE(back, nullptr);
    // Hands the click straight to the form's handler, without a pen event.
    form->on_click(*back, ButtonClick{});
    EXPECT_FALSE(hint->visible());
    EXPECT_TRUE(form->page()->enabled());
    // Ends the first edit mode, so the second long press has to start it anew. That it starts
    // without the hint shows that the hint was used up, not that edit mode was missed.
    form->page()->stop_drag_mode();
    long_press();
    EXPECT_TRUE(form->page()->in_edit_mode());
    EXPECT_FALSE(hint->visible());
}

TEST_F(FormMainTest, AStateEventAtTheStartAndEveryFiveSeconds) {
    start();
    make_form();
    // The form raises this first event while it is built; the clock has not moved yet.
    EXPECT_EQ(counter->states, 1);
    // The fifth second is tested from both sides: nothing at 4999 and one more event at 5000.
    at(4999);
    EXPECT_EQ(counter->states, 1);
    at(5000);
    EXPECT_EQ(counter->states, 2);
    at(10000);
    EXPECT_EQ(counter->states, 3);
    // The timer belongs to the form. By 20000 two more events would have been due, at 15000 and
    // 20000, and neither may come.
    form.reset();
    at(20000);
    EXPECT_EQ(counter->states, 3);
}

} // namespace
