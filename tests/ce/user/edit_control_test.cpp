/*
 * Drives the "Edit" window class through its messages and checks its text, its selection and the
 * pixels it draws. The fixture creates a 200 by 100 parent window on a headless display. The
 * parent's procedure logs the control's text at each EN_CHANGE and supplies the colours, reaching
 * the running test through a global pointer. Characters and keys are posted to the parent, and
 * pumping the queue delivers them to whichever window has the focus, so a test sets the focus
 * before it types. Drawing is checked by forcing a repaint and reading back the PNG named by
 * CE_SCREENSHOT as RGB565 pixels.
 */
#include "ce/user/edit_control.h"

#include "ce/gdi/gdi.h"
#include "ce/gdi/gdi_text.h"
#include "ce/shell/extra_controls.h"
#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"
#include "ce/user/window_geometry.h"

#include "tests/support/message_pump.h"
#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF parent_color = RGB(0, 0, 255);
constexpr COLORREF field_text_color = RGB(255, 255, 0);
constexpr COLORREF field_back_color = RGB(0, 128, 0);

// The parent records EN_CHANGE and answers WM_CTLCOLOREDIT with its colours; it paints itself
// blue.
struct Parent {
    std::vector<std::u16string> changes; // the control's text at each EN_CHANGE
    // Created once and handed out for every WM_CTLCOLOREDIT, so it must live as long as the
    // control may paint. The destructor owns its deletion; the window procedure only lends it.
    HBRUSH brush = CreateSolidBrush(field_back_color);
    ~Parent() { DeleteObject(brush); }
};
// A window procedure is a plain function with no access to the fixture, so it finds the current
// test's Parent here. It must be set before the main window is created and stay set until that
// window is destroyed.
Parent* parent_state = nullptr;

LRESULT parent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(static_cast<DWORD_PTR>(wparam)) == EN_CHANGE) {
            // For a control's notification lparam is the control's handle. The text is read inside
            // the notification, so each entry is the text as it stood at that change, not at the
            // end of the test.
            parent_state->changes.push_back(test::window_text(reinterpret_cast<HWND>(lparam)));
        }
        return 0;
    case WM_CTLCOLOREDIT:
        SetTextColor(reinterpret_cast<HDC>(wparam), field_text_color);
        SetBkColor(reinterpret_cast<HDC>(wparam), field_back_color);
        return reinterpret_cast<LRESULT>(parent_state->brush);
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HBRUSH blue = CreateSolidBrush(parent_color);
        // Matches the size the fixture gives the main window; a larger window would keep an
        // unpainted margin.
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, blue);
        DeleteObject(blue);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

class EditControl : public ::testing::Test {
protected:
    void SetUp() override {
        parent_state = &parent;
        // The pointer above is already set at this point, because creating the window can call
        // parent_proc before CreateWindowExW returns.
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = parent_proc;
        window_class.lpszClassName = u"EditControlTestParent";
        RegisterClassW(&window_class);
        main = CreateWindowExW(0, u"EditControlTestParent", u"main", WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        // The window goes first: a class can't be unregistered while a window of it exists, and
        // parent_proc needs parent_state for as long as it can be called.
        DestroyWindow(main);
        UnregisterClassW(u"EditControlTestParent", nullptr);
        parent_state = nullptr;
    }

    // With the defaults the control covers columns 20 to 119 and rows 30 to 69 of the frame, which
    // the pixel tests rely on. It is a child of the main window and is destroyed along with it, so
    // tests need not clean it up.
    HWND make_edit(DWORD style, int x = 20, int y = 30, int width = 100, int height = 40) {
        HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | style, x, y, width,
                                    height, main, nullptr, nullptr, nullptr);
        EXPECT_NE(edit, nullptr);
        return edit;
    }

    // Characters as a keyboard gives them: posted to the main window.
    void type(std::u16string_view text) {
        // Each UTF-16 unit is a WM_CHAR of its own, so a character outside the basic plane reaches
        // the control as two messages, one per surrogate.
        for (char16_t unit : text) {
            PostMessageW(main, WM_CHAR, unit, 1);
        }
        test::pump_messages();
    }

    // Repaints the main window, lets the remaining paints run, and returns the screenshot row by
    // row: the pixel at x, y is element y * 200 + x. Returns an empty vector, with a recorded
    // failure, when there is no image to read.
    std::vector<std::uint16_t> shown_frame() {
        InvalidateRect(main, nullptr, FALSE);
        UpdateWindow(main);
        test::pump_messages();
        auto image = test::read_png(shot);
        EXPECT_TRUE(image);
        if (!image) {
            return {};
        }
        // Callers index with a fixed stride of 200, so any other width would make them look at the
        // wrong pixels.
        EXPECT_EQ(image->width, 200);
        std::vector<std::uint16_t> pixels;
        for (std::uint32_t pixel : image->pixels) {
            // The expected colours go through ce::to_rgb565, so the image's pixels are brought to
            // the same 16 bits before they are compared.
            pixels.push_back(test::rgb565_of(pixel));
        }
        return pixels;
    }

    // Members are initialised in this order, and it matters: the screenshot path comes from the
    // device, and the variable is set from the path. All of them are ready before SetUp creates a
    // window.
    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    std::filesystem::path shot = device.host("Temp/shot.png");
    test::ScopedEnv screenshot{"CE_SCREENSHOT", shot.string()};
    Parent parent;
    HWND main = nullptr;
};

TEST_F(EditControl, KeepsItsTextAndReportsEachChangeToItsParent) {
    HWND edit = make_edit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"héllo")), TRUE);
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 5);
    // Room for three characters and the terminator. WM_GETTEXT is given the size with the
    // terminator, 4, and returns the count without it, 3.
    char16_t small[4];
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_EQ(std::u16string(small), u"hél");
    // Exactly one entry: setting the text reports one change, and reading it reports none.
    EXPECT_EQ(parent.changes, std::vector<std::u16string>{u"héllo"});

    // Typing goes to the focus window, whichever window the characters were posted to.
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 5, 5);
    type(u"!");
    EXPECT_EQ(test::window_text(edit), u"héllo!");
    EXPECT_EQ(parent.changes.back(), u"héllo!");

    SetFocus(main);
    type(u"?");
    EXPECT_EQ(test::window_text(edit), u"héllo!") << "without the focus the control types nothing";
}

TEST_F(EditControl, EditsAtTheSelection) {
    HWND edit = make_edit(ES_AUTOHSCROLL);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"abcdef"));
    SetFocus(edit);
    DWORD start = 0;
    DWORD end = 0;

    // The cases share one control, and each starts from the text the one before it left, so their
    // order matters. Starting from "abcdef", the first replaces "bc" and leaves "aXdef", on which
    // the second then deletes the "f".
    struct Case {
        WPARAM start;
        LPARAM end;
        std::u16string typed;
        std::u16string text;
        DWORD caret;
    };
    const Case cases[] = {
        {1, 3, u"X", u"aXdef", 2},     // replaces the selection
        {5, 5, u"\b", u"aXde", 4},     // deletes before the caret
        {0, -1, u"\b", u"", 0},        // -1 selects to the end
        {0, 0, u"\b", u"", 0},         // nothing before the caret: no change
        {0, 0, u"a\tb\x1b", u"ab", 2}, // Tab, Esc and other control characters type nothing
        {2, 2, u"\r", u"ab", 2},       // Enter breaks no line of a one-line control
    };
    for (const Case& c : cases) {
        SendMessageW(edit, EM_SETSEL, c.start, c.end);
        type(c.typed);
        EXPECT_EQ(test::window_text(edit), c.text) << "typing over " << c.start << ".." << c.end;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // Start and end are both compared with the caret, which shows that typing also collapses
        // the selection.
        EXPECT_EQ(start, c.caret);
        EXPECT_EQ(end, c.caret);
    }
    const std::size_t changes = parent.changes.size();
    // The text is "ab" here, so this backspace has characters after it but none before it, unlike
    // the earlier case on empty text.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    type(u"\b");
    EXPECT_EQ(parent.changes.size(), changes) << "a keystroke that changes nothing reports nothing";
}

TEST_F(EditControl, MovesOverSurrogatePairsAndLineBreaksWhole) {
    HWND edit = make_edit(ES_MULTILINE | ES_AUTOVSCROLL);
    SetFocus(edit);
    // Four characters are posted: the letter, the return and two surrogates. The return is stored
    // as two units, so the text becomes five units long.
    type(u"a\r\U0001F600");
    EXPECT_EQ(test::window_text(edit), u"a\r\n\U0001F600");
    type(u"\b");
    EXPECT_EQ(test::window_text(edit), u"a\r\n") << "the pair goes at once";
    type(u"\b");
    EXPECT_EQ(test::window_text(edit), u"a") << "the line break goes at once";

    // The units are x at 0, the pair at 1 and 2, and y at 3, so position 2 lies between the two
    // surrogates.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x\U0001F600y"));
    SendMessageW(edit, EM_SETSEL, 2, 2); // inside the pair: taken back before it
    DWORD start = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 1u);
    // Right steps from 1 over both halves of the pair to 3, and Delete then removes the y.
    // Stopping at 2 would split the pair.
    PostMessageW(main, WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageW(main, WM_KEYDOWN, VK_DELETE, 1);
    test::pump_messages();
    EXPECT_EQ(test::window_text(edit), u"x\U0001F600");
    PostMessageW(main, WM_KEYDOWN, VK_HOME, 1);
    PostMessageW(main, WM_KEYDOWN, VK_DELETE, 1);
    test::pump_messages();
    EXPECT_EQ(test::window_text(edit), u"\U0001F600");
}

TEST_F(EditControl, UpAndDownMoveBetweenTheLinesOfAMultiLineControl) {
    HWND edit = make_edit(ES_MULTILINE | ES_AUTOVSCROLL);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"MMMM\r\nii"));
    SetFocus(edit);
    // Sends one key by way of the main window and returns the end of the selection, so the control
    // under test must already have the focus.
    auto caret_after = [&](UINT key) {
        PostMessageW(main, WM_KEYDOWN, key, 1);
        test::pump_messages();
        DWORD caret = 0;
        SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        return caret;
    };
    // Four letters, two units of line break and two letters make 8 the end of the text; the second
    // line starts at 6.
    SendMessageW(edit, EM_SETSEL, 8, 8); // after "ii"
    // Up keeps the horizontal position, not the number of characters: counting characters would
    // give 2.
    EXPECT_EQ(caret_after(VK_UP), 0u) << "the narrow letters end below the first M";
    EXPECT_EQ(caret_after(VK_UP), 0u) << "nothing above the first line";
    SendMessageW(edit, EM_SETSEL, 4, 4); // after "MMMM"
    // The end of "MMMM" lies to the right of everything in "ii", so the caret stops at that line's
    // end.
    EXPECT_EQ(caret_after(VK_DOWN), 8u) << "the end of the shorter line below";
    EXPECT_EQ(caret_after(VK_DOWN), 8u) << "nothing below the last line";

    // Placed below the first control, which ends at row 69, so the two don't overlap.
    HWND line = make_edit(ES_AUTOHSCROLL, 20, 75, 100, 20);
    SendMessageW(line, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"abc"));
    SetFocus(line);
    SendMessageW(line, EM_SETSEL, 2, 2);
    PostMessageW(main, WM_KEYDOWN, VK_UP, 1);
    test::pump_messages();
    DWORD caret = 0;
    SendMessageW(line, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 2u) << "a one-line control has no lines to move to";
}

TEST_F(EditControl, IsDrawnOverItsParentInTheColoursTheParentGives) {
    HWND edit = make_edit(ES_AUTOHSCROLL);
    SetFocus(edit);
    type(u"W");
    const auto pixels = shown_frame();
    ASSERT_EQ(pixels.size(), 200u * 100u);
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 200 + x]; };
    EXPECT_EQ(at(5, 5), ce::to_rgb565(parent_color));
    EXPECT_EQ(at(119, 69), ce::to_rgb565(field_back_color)) << "the control's bottom right";
    EXPECT_EQ(at(120, 70), ce::to_rgb565(parent_color)) << "and no further";
    int text_pixels = 0;
    int caret_column = -1;
    // Scans the top ten rows of the control. The caret is taken to be the first column past 22 in
    // which all ten pixels have the text colour; the columns at the left edge are left out so that
    // they can't be mistaken for it.
    for (int x = 20; x < 120; ++x) {
        bool column_full = true;
        for (int y = 30; y < 40; ++y) {
            if (at(x, y) == ce::to_rgb565(field_text_color)) {
                ++text_pixels;
            } else {
                column_full = false;
            }
        }
        if (column_full && caret_column < 0 && x > 22) {
            caret_column = x;
        }
    }
    EXPECT_GT(text_pixels, 20) << "the W in the text colour";
    EXPECT_GT(caret_column, 22) << "a caret after the W";

    SetFocus(main);
    const auto unfocused = shown_frame();
    int caret_pixels = 0;
    for (int y = 30; y < 40; ++y) {
        // Counts the same column again. Fewer than ten matches mean the unbroken bar is gone, even
        // if some other text pixel lies there.
        caret_pixels += unfocused[static_cast<std::size_t>(y) * 200 + caret_column] ==
                        ce::to_rgb565(field_text_color);
    }
    EXPECT_LT(caret_pixels, 10) << "no caret without the focus";

    DestroyWindow(edit);
    const auto gone = shown_frame();
    // Column 60, row 50 was inside the control, so blue there shows that the parent has painted
    // over the place it left.
    EXPECT_EQ(gone[static_cast<std::size_t>(50) * 200 + 60], ce::to_rgb565(parent_color));
}

// The rightmost column inside the control's rows that shows something over its background.
int rightmost_ink(const std::vector<std::uint16_t>& pixels, int left, int right, int top,
                  int bottom) {
    // Stays -1 when the area holds background only, which callers use to test for emptiness. The
    // right and bottom bounds are exclusive, and text and caret both count as ink.
    int found = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (pixels[static_cast<std::size_t>(y) * 200 + x] != ce::to_rgb565(field_back_color)) {
                found = std::max(found, x);
            }
        }
    }
    return found;
}

TEST_F(EditControl, AOneLineControlScrollsToKeepTheCaretInView) {
    // Covers columns 20 to 79 and rows 30 to 49, too narrow for the twenty letters set below.
    HWND edit = make_edit(ES_AUTOHSCROLL, 20, 30, 60, 20);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"MMMMMMMMMMMMMMMMMMMM"));
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 0);
    auto pixels = shown_frame();
    // At the start the text runs past the right edge; the caret is at the left.
    EXPECT_GE(rightmost_ink(pixels, 20, 80, 30, 50), 75);
    EXPECT_EQ(pixels[static_cast<std::size_t>(35) * 200 + 20], ce::to_rgb565(field_text_color));

    // Position 20 is after the last of the twenty letters.
    SendMessageW(edit, EM_SETSEL, 20, 20);
    pixels = shown_frame();
    // At the end the caret stands at the right edge, over the last letters.
    int caret_pixels = 0;
    // Column 79 is the control's last one, so ten matches out of ten rows put the whole caret just
    // inside the right edge.
    for (int y = 30; y < 40; ++y) {
        caret_pixels +=
            pixels[static_cast<std::size_t>(y) * 200 + 79] == ce::to_rgb565(field_text_color);
    }
    EXPECT_EQ(caret_pixels, 10);
}

TEST_F(EditControl, AMultiLineControlWrapsAtItsWidthAndScrollsDown) {
    HWND edit = make_edit(ES_MULTILINE | ES_AUTOVSCROLL, 20, 30, 60, 40);
    HDC dc = GetDC(edit);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(edit, dc);
    // Row positions below are computed from the control's own font height, so the test doesn't
    // depend on a particular font size.
    const int line = metrics.tmHeight;
    ASSERT_GT(line, 0);
    ASSERT_LT(line * 2, 40) << "two lines fit the control";

    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"mm mm mm mm mm mm mm mm mm"));
    auto pixels = shown_frame();
    // Captures the frame by reference, so after each new assignment to pixels it looks at the
    // latest one.
    auto ink_in_rows = [&](int top, int bottom) {
        return rightmost_ink(pixels, 20, 80, top, bottom) >= 0;
    };
    // The text has no line break in it, so ink in the second row of text can only come from
    // wrapping.
    EXPECT_TRUE(ink_in_rows(30, 30 + line));
    EXPECT_TRUE(ink_in_rows(30 + line, 30 + 2 * line)) << "the words wrap onto the second line";

    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"i\r\n\r\n\r\n\r\n\r\nM"));
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 0);
    pixels = shown_frame();
    EXPECT_TRUE(ink_in_rows(30, 30 + line)) << "the first line at the top";
    // The "i" and five line breaks of two units each take 11 units, so 11 is just before the M on
    // the sixth line.
    SendMessageW(edit, EM_SETSEL, 11, 11);
    pixels = shown_frame();
    // Scrolled so that the caret's line, the last, is the lowest one shown.
    const int lowest = 30 + (40 / line - 1) * line;
    // Starts at column 23 to leave out the caret, which stands before the M at the left edge.
    EXPECT_GE(rightmost_ink(pixels, 23, 80, lowest, lowest + line), 26) << "the M below";
    EXPECT_LT(rightmost_ink(pixels, 20, 80, 30, 30 + line), 0) << "the i scrolled away";
}

TEST_F(EditControl, SipPreferenceClassIsOfferedByTheExtraControls) {
    EXPECT_TRUE(SHInitExtraControls());
    EXPECT_TRUE(SHInitExtraControls()) << "a second call also succeeds";
    HWND sip =
        CreateWindowExW(0, u"SIPPREF", u"", WS_CHILD, 0, 0, 0, 0, main, nullptr, nullptr, nullptr);
    ASSERT_NE(sip, nullptr);
    // The window was created without WS_VISIBLE and has no size, so it must not show.
    EXPECT_FALSE(IsWindowVisible(sip));
    DestroyWindow(sip);
    UnregisterClassW(u"SIPPREF", nullptr);
}

} // namespace
