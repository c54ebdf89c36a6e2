// The native edit control that the window lays over an edit field while it is typed into.
#include "ce/gdi/color.h"
#include "ce/shell/input_panel.h"
#include "ce/user/edit_control.h"
#include "ce/user/messages.h"
#include "ce/user/window_geometry.h"
#include "platform/registry.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/edit_field.h"
#include "skin_ui/app/game_base.h"
#include "tests/support/message_pump.h"
#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives an Application on a headless 240x320 screen and checks how a native edit control stands
// in for a focused field. Giving a field to set_focused_edit brings up the control with the
// field's place, text and colours, and passing nullptr takes it down again. Typing travels the
// other way: characters posted to the main window end up in the field through set_field_text. The
// tests also follow what this does to direct drawing and to the input panel, whose last state is
// kept in the registry.
constexpr const char* settings_key = "HKEY_CURRENT_USER\\Software\\TALO";

// A field as an edit node presents itself; it takes a changed text of the control as its own and
// records it.
class Field : public EditField {
public:
    int field_x() const override { return x; }
    int field_y() const override { return y; }
    int field_width() const override { return width; }
    int field_height() const override { return height; }
    const std::u16string& field_text() const override { return text; }
    // The text and background colours differ, so that single pixels of the screenshot can tell the
    // caret from the empty part of the control.
    Color field_text_color() const override { return {255, 255, 0, 255}; }
    Color field_background_color() const override { return {0, 128, 0, 255}; }
    bool field_multi_line() const override { return multi_line; }
    HFONT field_font() const override { return nullptr; }
    // Text equal to the current one is dropped before it is recorded, so reported holds one entry
    // per real change, in order.
    void set_field_text(std::u16string_view typed) override {
        if (typed == text) {
            return;
        }
        text = typed;
        reported.push_back(text);
    }

    int x = 10;
    int y = 20;
    int width = 100;
    int height = 30;
    bool multi_line = false;
    std::u16string text;
    std::vector<std::u16string> reported;
};

std::u16string class_of(HWND window) {
    // The zeroed buffer makes a failed lookup yield an empty string; names are cut at 31
    // characters plus the terminator.
    char16_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

class EditControlHost : public testing::Test {
protected:
    // The Application is made in the constructor body, after the member initialisers below have
    // set the environment it is to run in.
    EditControlHost() { application = std::make_unique<Application>(u"Hearthpane"); }

    // Looked up through application on each call, so it stays right after a test replaces the
    // Application.
    GameBase& game() const { return application->game(); }
    HWND edit() const { return game().edit_control(); }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    // Must stay between device, which supplies the path, and screenshot, which hands it on:
    // members are initialised in the order of declaration.
    std::filesystem::path shot = device.host("Temp/shot.png");
    test::ScopedEnv screenshot{"CE_SCREENSHOT", shot.string()};
    test::ScopedEnv screen{"CE_SCREEN", "240x320@96"};
    test::ScopedEnv platform{"CE_PLATFORM", "PocketPC"};
    std::unique_ptr<Application> application;
    Field field;
};

TEST_F(EditControlHost, TheControlLiesOverTheFieldWithItsTextAndTakesTheTyping) {
    field.text = u"one\ntwo";
    field.multi_line = true;
    application->set_focused_edit(&field);
    EXPECT_EQ(application->focused_edit(), &field);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(class_of(edit()), u"Edit");
    EXPECT_EQ(GetParent(edit()), game().main_window());
    EXPECT_EQ(GetFocus(), edit());
    EXPECT_EQ(test::window_text(edit()), u"one\r\ntwo") << "line breaks as the control keeps them";
    EXPECT_EQ(game().edit_text(), u"one\ntwo");
    ASSERT_NE(game().input_panel_window(), nullptr);
    EXPECT_EQ(class_of(game().input_panel_window()), u"SIPPREF");
    RECT rect{};
    GetWindowRect(edit(), &rect);
    // GetWindowRect answers in screen coordinates, while the field's place is compared in those of
    // the main window's client area.
    POINT top_left{rect.left, rect.top};
    ScreenToClient(game().main_window(), &top_left);
    EXPECT_EQ(top_left.x, 10);
    EXPECT_EQ(top_left.y, 20);
    EXPECT_EQ(rect.right - rect.left, 100);
    EXPECT_EQ(rect.bottom - rect.top, 30);
    DWORD start = 0;
    // EM_GETSEL writes the start of the selection through the pointer in wParam; the end is not
    // asked for.
    SendMessageW(edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    // Counted in the control's own text: 3 for "one", 2 for the "\r\n" and 3 for "two" make 8,
    // though the field's text has only 7 characters.
    EXPECT_EQ(start, 8u) << "the caret after the text";
    EXPECT_TRUE(field.reported.empty()) << "setting the control's text is no typing";

    // Characters reach the program's window, as the keyboard and ce-device type give them.
    PostMessageW(game().main_window(), WM_CHAR, u'!', 1);
    PostMessageW(game().main_window(), WM_CHAR, u'\r', 1);
    // Posted messages only wait in the queue, so the field sees nothing until they are pumped.
    test::pump_messages();
    EXPECT_EQ(field.text, u"one\ntwo!\n");
    // One report for each character, with the carriage return arriving as "\n".
    EXPECT_EQ(field.reported, (std::vector<std::u16string>{u"one\ntwo!", u"one\ntwo!\n"}));

    application->set_focused_edit(nullptr);
    EXPECT_EQ(edit(), nullptr);
    EXPECT_EQ(game().input_panel_window(), nullptr);
    EXPECT_EQ(application->focused_edit(), nullptr);
}

TEST_F(EditControlHost, FocusingAgainMovesTheControlAndResetsItsTextWithoutAReport) {
    field.text = u"abc";
    application->set_focused_edit(&field);
    HWND control = edit();
    // The field changes while its control is already up; focusing the same field again must carry
    // the new values over.
    field.x = 30;
    field.width = 50;
    field.text = u"set by the program";
    application->set_focused_edit(&field);
    EXPECT_EQ(edit(), control) << "the same control";
    RECT rect{};
    GetWindowRect(edit(), &rect);
    POINT top_left{rect.left, rect.top};
    ScreenToClient(game().main_window(), &top_left);
    EXPECT_EQ(top_left.x, 30);
    EXPECT_EQ(rect.right - rect.left, 50);
    EXPECT_EQ(test::window_text(edit()), u"set by the program");
    EXPECT_TRUE(field.reported.empty());
}

TEST_F(EditControlHost, DrawingIsWindowedWhileAFieldIsTypedIntoAndDirectAfter) {
    application->enter_direct_mode(0);
    ASSERT_TRUE(game().has_display());
    application->set_focused_edit(&field);
    EXPECT_FALSE(game().has_display()) << "windowed while the control is up";
    EXPECT_GT(game().menu_bar_height(), 0);
    const ScreenInfo windowed = application->client_rect();
    EXPECT_EQ(windowed.client_y, game().menu_bar_height()) << "beside the taskbar";
    EXPECT_LT(windowed.client_height, 320);

    // Direct mode asked for meanwhile is only recorded.
    application->enter_direct_mode(0);
    // Direct mode is the last of the three requests, and it is the one in force once the control
    // goes.
    application->enter_window_mode(true);
    application->enter_direct_mode(0);
    EXPECT_FALSE(game().has_display());

    // The control is drawn over the window's frame in the field's colours.
    InvalidateRect(game().main_window(), nullptr, FALSE);
    // UpdateWindow has the invalidated window painted at once; pumping then handles whatever is
    // still queued before the screenshot is read.
    UpdateWindow(game().main_window());
    test::pump_messages();
    auto frame = test::read_png(shot);
    ASSERT_TRUE(frame);
    // The lookup below uses the frame's width as its row length, so a wrong size has to stop the
    // test here.
    ASSERT_EQ(frame->width, windowed.client_width);
    const auto at = [&](int x, int y) {
        return test::rgb565_of(frame->pixels[static_cast<std::size_t>(y) * frame->width + x]);
    };
    // The control starts at 10,20 and measures 100x30, so its last pixel is 109,49 and column 110
    // is the first one outside.
    EXPECT_EQ(at(109, 49), ce::to_rgb565(RGB(0, 128, 0))) << "the field's background";
    EXPECT_EQ(at(110, 49), ce::to_rgb565(RGB(0, 0, 0))) << "the application's background beside";
    // The field is empty, so the caret stands at the control's left edge, column 10.
    EXPECT_EQ(at(10, 25), ce::to_rgb565(RGB(255, 255, 0))) << "the caret in the text colour";

    application->set_focused_edit(nullptr);
    EXPECT_TRUE(game().has_display()) << "direct drawing returns";
    EXPECT_EQ(application->client_rect().client_height, 320);
}

TEST_F(EditControlHost, TheInputPanelStateOfTheLastEditIsKeptForTheNextEditAndTheNextRun) {
    application->set_focused_edit(&field);
    SIPINFO sip{};
    // The structure's size has to be filled in before SHSipInfo is called.
    sip.cbSize = sipinfo_size;
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    EXPECT_FALSE(sip.fdwFlags & SIPF_ON) << "no panel asked for yet";
    SHSipPreference(game().main_window(), SIP_UP); // the user raises the panel
    // Ending the edit is what stores the panel's state: raised gives 1 here, lowered gives 0 at
    // the end of the test.
    application->set_focused_edit(nullptr);
    DWORD kept = 0;
    ASSERT_TRUE(reg_get_dword(settings_key, u"SIPPreference", kept));
    EXPECT_EQ(kept, 1u);
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    EXPECT_FALSE(sip.fdwFlags & SIPF_ON) << "the panel goes down with the edit";

    // The old Application is destroyed first; assigning directly would construct the new one while
    // the old still existed. The scratch device lives on, so the stored setting is there for the
    // second run.
    application.reset();
    application = std::make_unique<Application>(u"Hearthpane");
    EXPECT_EQ(game().input_panel_state(), 1);
    application->set_focused_edit(&field);
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    EXPECT_TRUE(sip.fdwFlags & SIPF_ON) << "the next edit raises it again";

    SHSipPreference(game().main_window(), SIP_DOWN);
    application->set_focused_edit(nullptr);
    ASSERT_TRUE(reg_get_dword(settings_key, u"SIPPreference", kept));
    EXPECT_EQ(kept, 0u);
}

} // namespace
