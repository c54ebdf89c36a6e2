// The home screen's secondary forms as the user meets them: the real shell, headless at 480 x 640,
// driven by the pen through ce-device. The task switcher runs over real stand-in programs, the
// pickers over real shortcut, control-panel and vCard files, and the contact card starts the real
// handler programs (stand-ins that record their argument vectors). Frames are compared with golden
// pictures pixel by pixel, and pages.db is read back byte by byte.
#include "ce/contacts/contact_folder.h"
#include "ce/user/messages.h"
#include "tests/shell/home_screen_device.h"
#include "tests/support/host_file.h"
#include "tests/support/launch_record.h"
#include "tests/support/standin_install.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace shell_test;
using test::Launch;

// The task switcher: three cells a row, each the program's button over its stop button.
Spot task_cell(int index) {
    return {124 + 116 * (index % 3), 138 + 152 * (index / 3)};
}
Spot task_stop(int index) {
    return {124 + 116 * (index % 3), 214 + 152 * (index / 3)};
}
Area task_cell_area(int index) {
    return {66 + 116 * (index % 3), 84 + 152 * (index / 3), 116, 152};
}

// The pickers: Cancel and Done in the title row, then rows of 88 pixels.
constexpr Spot picker_done{410, 32};
Spot picker_row(int row) {
    return {240, 64 + 88 * row + 44};
}

std::u16string u16(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// The first page as every test here starts it: the Plus and task icons.
const std::vector<Icon> forms_layout = {{0, u"plus"}, {0, u"task"}};

// A shortcut file in the device's form: the command's length, '#', the command.
std::string shortcut_bytes(const std::string& command) {
    return std::to_string(command.size()) + "#" + command;
}

class HomeForms : public HomeScreenDevice {
protected:
    HomeForms()
        : HomeScreenDevice("home_forms", "HP_FORMS_SHOTS") {
        test::put_file(pages_file(), pages_bytes(forms_layout));
        // The stand-in's own icon and the stock icons, so that tasks and shortcuts show theirs.
        test::install_program_icons(built_device / "Windows", device.host("Windows"));
    }

    // A tap, then the frames coming to rest: what the tap opened or closed has finished moving.
    void tap_and_rest(const test::SpawnedProcess& shell, Spot at) {
        tap(at);
        wait_for_rest(shell);
    }

    // The frame shown now, once the frames have come to rest, with the frame-time line blanked.
    std::vector<std::uint16_t> resting_pixels(const test::SpawnedProcess& shell) {
        wait_for_rest(shell);
        auto frame = ce::read_published_frame(shell.pid());
        if (!frame) {
            return {};
        }
        for (int y = 0; y < overlay_height && y < frame->height; ++y) {
            for (int x = 0; x < overlay_width && x < frame->width; ++x) {
                frame->pixels[static_cast<std::size_t>(y) * frame->width + x] = 0;
            }
        }
        return std::move(frame->pixels);
    }

    // Starts a stand-in program and waits until its window exists.
    test::SpawnedProcess& start_program(const std::string& window_class, const std::string& title,
                                        const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"--class", window_class, "--title", title};
        args.insert(args.end(), options.begin(), options.end());
        test::SpawnedProcess& program = start(device.host("Windows/standin.exe"), args);
        EXPECT_EQ(program.read_line(20s), "ready") << title;
        return program;
    }
    static HWND window_titled(const std::u16string& title) {
        for (const HWND window : windows_of_class(u"Notes")) {
            char16_t text[64] = {};
            GetWindowTextW(window, text, 64);
            if (title == text) {
                return window;
            }
        }
        return nullptr;
    }

    // Writes a file of the device (folders made as needed).
    void put_device_file(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(device.host(relative).parent_path());
        test::put_file(device.host(relative), bytes);
    }
};

// What the tests tap at 480 x 640: the two icons of the first page, the Plus menu's rows, and
// on the contact card the SMS and action buttons of an entry row.
const Spot plus_icon = slot_middle(0);
const Spot task_icon = slot_middle(1);
constexpr Spot menu_applications{240, 238};
constexpr Spot menu_settings{240, 306};
constexpr Spot menu_contacts{240, 374};
constexpr Spot empty_spot{240, 560};
int card_row_middle(int row) {
    return 184 + 88 * (row - 1) + 44;
}
Spot card_sms(int row) {
    return {360, card_row_middle(row)};
}
Spot card_action(int row) {
    return {436, card_row_middle(row)};
}

// The switcher lists visible, titled windows of other programs by title; it can bring each to
// the front, ask it to close, end it when it ignores that, and leaves the desktop alone.
class TaskSwitcher : public HomeForms {
protected:
    // Sorted by title: Desktop, Memo, Stubborn, Zebra. Of two desktops the newest is never listed.
    TaskSwitcher()
        : desktop(start_program("DesktopExplorerWindow", "Desktop"))
        , memo(start_program("Notes", "Memo"))
        , stubborn(start_program("Notes", "Stubborn", {"--ignore-close"}))
        , zebra(start_program("Notes", "Zebra")) {
        start_program("DesktopExplorerWindow", "Second desktop");
    }

    test::SpawnedProcess& desktop;
    test::SpawnedProcess& memo;
    test::SpawnedProcess& stubborn;
    test::SpawnedProcess& zebra;
};

TEST_F(TaskSwitcher, ATapOnACellBringsItsProgramToTheFrontAndClosesTheSwitcher) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, task_icon);
    expect_shows(shell, "tasks");
    ASSERT_NE(window_titled(u"Zebra"), nullptr);
    tap(task_cell(3));
    EXPECT_TRUE(eventually([] { return GetForegroundWindow() == window_titled(u"Zebra"); }));
    // The shell draws nothing while another program is in front: brought back, it shows its
    // page without the switcher.
    ASSERT_TRUE(SetForegroundWindow(window_));
    wait_for_rest(shell);
    expect_shows(shell, "home");
    // Only the tapped program was touched.
    for (test::SpawnedProcess* program : {&desktop, &memo, &stubborn, &zebra}) {
        EXPECT_EQ(program->read_line(0ms), std::nullopt);
    }
}

TEST_F(TaskSwitcher, StopAsksToCloseAndASecondStopEndsAProgramThatIgnoresIt) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, task_icon);

    // Asked to close, the program shows the busy image until its window goes.
    tap(task_stop(2));
    EXPECT_EQ(stubborn.read_line(20s), "close");
    wait_for_rest(shell);
    expect_shows(shell, "stubborn-busy", task_cell_area(2));
    tap(task_stop(2));
    EXPECT_EQ(stubborn.wait(20s), -1) << "ended by a signal";

    // A program that honours the close goes by itself, and the switcher lists what is left.
    tap(task_stop(1));
    EXPECT_EQ(memo.read_line(20s), "close");
    EXPECT_EQ(memo.wait(20s), 0);
    ASSERT_TRUE(eventually([&] { return window_titled(u"Memo") == nullptr; }));
    wait_for_rest(shell);
    expect_shows(shell, "tasks-left");

    // The desktop may not be closed: stop does nothing, to it or to the switcher.
    const std::vector<std::uint16_t> before = resting_pixels(shell);
    tap(task_stop(0));
    EXPECT_EQ(desktop.read_line(1s), std::nullopt) << "the desktop was asked to close";
    EXPECT_TRUE(before == resting_pixels(shell)) << "the switcher changed";
    EXPECT_EQ(zebra.read_line(0ms), std::nullopt);
}

// The applet picker lists the Start menu's shortcuts, or the control-panel items, by name; ticked
// rows become icons at the end of the page shown.
class AppletPicker : public HomeForms {
protected:
    AppletPicker() {
        for (const auto& [file, command] : std::vector<std::pair<std::string, std::string>>{
                 {"Alarm.lnk", "\\Windows\\alarm.exe"},
                 {"Games/Solitaire.lnk", "solitare.exe"},
                 {"Tasks.lnk", "\\Windows\\tasks.exe -new"}}) {
            put_device_file("Windows/Start Menu/Programs/" + file, shortcut_bytes(command));
        }
        fs::copy_file(built_device / "Windows/cplmain.cpl", device.host("Windows/cplmain.cpl"));
    }
};

TEST_F(AppletPicker, TickedShortcutsAreAddedToThePageAndSaved) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, plus_icon);
    tap_and_rest(shell, menu_applications);
    // Alarm, then the built-in Email, Phone and Sms, then Solitaire and Tasks.
    expect_shows(shell, "applications");
    // A second tap takes the tick away again.
    for (int row : {0, 4, 5, 4}) {
        tap_and_rest(shell, picker_row(row));
    }
    expect_shows(shell, "applications-ticked");
    tap_and_rest(shell, picker_done);
    expect_shows(shell, "applications-added");
    const std::u16string programs = u"\\Windows\\Start Menu\\Programs\\";
    std::vector<Icon> added = forms_layout;
    added.push_back({0, u"link", programs + u"Alarm.lnk"});
    added.push_back({0, u"link", programs + u"Tasks.lnk"});
    EXPECT_EQ(pages(), pages_bytes(added));
}

TEST_F(AppletPicker, TickedControlPanelItemsAreAddedToThePageAndSaved) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, plus_icon);
    tap_and_rest(shell, menu_settings);
    // About, Backlight, Beam, Buttons, Clock, ...
    expect_shows(shell, "settings");
    tap_and_rest(shell, picker_row(2));
    tap_and_rest(shell, picker_row(1));
    tap_and_rest(shell, picker_done);
    expect_shows(shell, "settings-added");
    std::vector<Icon> added = forms_layout;
    added.push_back({0, u"setting", u"cplmain.cpl,15"});
    added.push_back({0, u"setting", u"cplmain.cpl,13"});
    EXPECT_EQ(pages(), pages_bytes(added));
}

// Contacts of the store, each with the id the store gives it.
class ContactForms : public HomeForms {
protected:
    ContactForms() {
        const fs::path folder = device.host("My Documents/Contacts");
        fs::create_directories(folder);
        const auto card = [&](const std::string& name, const std::string& lines) {
            test::put_file(folder / name,
                           "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n");
        };
        card("a.vcf", "N:Zimmer;Carl\r\nTEL;TYPE=CELL:+1 555 0100\r\n"
                      "EMAIL:carl zimmer@example.com\r\nURL:https://example.com/c z\r\n");
        card("b.vcf", "N:Lopez;anna\r\n");
        card("c.vcf", "ORG:Bolt Ltd\r\n");
    }

    // The id of the contact of that file.
    static std::u16string id_of(std::size_t file_index) {
        const auto records = ce::read_contact_folder();
        return file_index < records.size() ? u16(std::to_string(records[file_index].id)) : u"";
    }
};

TEST_F(ContactForms, ThePickerListsContactsByNameAndTickedOnesBecomeIcons) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, plus_icon);
    // The picker comes to rest like every other form: its ruler of initials does not lay itself
    // out again on every frame.
    tap_and_rest(shell, menu_contacts);
    // anna Lopez, Bolt Ltd, Carl Zimmer: by name whatever the case, not in the files' order.
    expect_shows(shell, "contacts");
    tap_and_rest(shell, picker_row(2));
    tap_and_rest(shell, picker_row(0));
    expect_shows(shell, "contacts-ticked");
    tap_and_rest(shell, picker_done);
    expect_shows(shell, "contacts-added");
    std::vector<Icon> added = forms_layout;
    added.push_back({0, u"contact", id_of(1)});
    added.push_back({0, u"contact", id_of(0)});
    EXPECT_EQ(pages(), pages_bytes(added));
}

TEST_F(ContactForms, TheCardsActionsEachStartTheirProgramWithOneArgumentAndCloseIt) {
    for (const char* program : {"Windows/iexplore.exe", "Windows/Tmail.exe"}) {
        test::install_recorder(device, program);
    }
    std::vector<Icon> layout = forms_layout;
    layout.push_back({0, u"contact", id_of(0)});
    test::put_file(pages_file(), pages_bytes(layout));
    test::SpawnedProcess& shell = start_home();
    expect_shows(shell, "contact-icon");
    tap_and_rest(shell, slot_middle(2));
    // Carl Zimmer's mobile number, e-mail address and web page.
    expect_shows(shell, "card");

    // Each started program records itself when it runs, so one is waited for before the next
    // action: programs started together may record in any order.
    struct Action {
        Spot at;
        std::size_t launches;
    };
    const std::vector<Action> actions = {
        {card_sms(1), 1}, {card_action(2), 2}, {card_action(3), 3}, {card_action(1), 3}};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0) {
            tap_and_rest(shell, slot_middle(2));
            expect_shows(shell, "card");
        }
        tap(actions[i].at);
        EXPECT_EQ(test::wait_for_launches(device, actions[i].launches).size(), actions[i].launches);
        // The shell sleeps after starting a program until the pen wakes it: a tap where neither
        // the card nor the page has anything to tap.
        tap_and_rest(shell, empty_spot);
        expect_shows(shell, "contact-icon");
    }
    EXPECT_EQ(test::recorded_launches(device),
              (std::vector<Launch>{
                  {"Tmail.exe", "-service \"SMS\" -to \"+1 555 0100\" -body \"\""},
                  {"Tmail.exe", "mailto:carl zimmer@example.com"},
                  {"iexplore.exe", "https://example.com/c z"},
              }));
    EXPECT_TRUE(eventually([&] {
        return test::file_contents(device.host("Temp/phone_calls.txt")) == "+1 555 0100\n";
    }));
    EXPECT_EQ(pages(), pages_bytes(layout));
}

} // namespace
