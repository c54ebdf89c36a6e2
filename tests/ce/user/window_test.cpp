/*
 * Checks the window calls within one process: classes, creation and destruction, visibility, text,
 * activation, focus, geometry and calls on dead handles. A recording window procedure appends what
 * it gets to a shared vector and then passes it to DefWindowProcW, so the default behaviour still
 * runs while tests compare message sequences. The fixture empties the vector and registers the
 * recording class before each test. Tests that measure one step clear the vector again just before
 * it, because creating windows has already filled it.
 */
#include "ce/kernel/last_error.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "ce/user/window_enable.h"
#include "ce/user/window_geometry.h"

#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every message a window of the test classes receives, in order.
struct Received {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
std::vector<Received> received;
// Title from the latest WM_CREATE that was recorded, copied as text because the structure behind
// the recorded lparam need not outlive the message. The fixture does not reset it.
std::u16string create_title_seen;

LRESULT recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    received.push_back({window, message, wparam, lparam});
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // A window may be created without a title, and a string must not be built from a null
        // pointer.
        create_title_seen = create->lpszName ? create->lpszName : u"";
        // The window exists while WM_CREATE runs.
        EXPECT_TRUE(IsWindow(window));
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT refusing_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE) {
        // Answering WM_CREATE with -1 makes CreateWindowExW destroy the window and return null.
        return -1;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Registering a name again fails and keeps the first procedure, so one name cannot be used with
// two procedures in the same run. The fixture relies on this by calling it before every test.
void register_class(const char16_t* name, WNDPROC procedure = recording_procedure) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.lpszClassName = name;
    RegisterClassW(&window_class); // a class stays registered for the rest of the test run
}

HWND make_window(const char16_t* class_name, const char16_t* title, DWORD style,
                 HWND parent = nullptr) {
    return CreateWindowExW(0, class_name, title, style, 0, 0, 100, 50, parent, nullptr, nullptr,
                           nullptr);
}

std::vector<HWND> enumerate() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM lparam) {
            reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Keeps the order of arrival but drops other windows' messages, so a test can compare one window's
// exact sequence.
std::vector<UINT> messages_to(HWND window) {
    std::vector<UINT> messages;
    for (const auto& entry : received) {
        if (entry.window == window) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        received.clear();
        register_class(u"TestRecording");
    }
    test::ScratchDevice device;
};

TEST_F(WindowTest, ClassesAreCaseInsensitiveAndRegisteredOnce) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = recording_procedure;
    window_class.lpszClassName = u"testRECORDING";
    // Zero means failure: the name differs from the fixture's class only in case.
    EXPECT_EQ(RegisterClassW(&window_class), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    EXPECT_EQ(make_window(u"NoSuchClass", u"x", 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    HWND window = make_window(u"testrecording", u"x", 0);
    ASSERT_NE(window, nullptr);
    char16_t name[64];
    EXPECT_EQ(GetClassNameW(window, name, 64), 13);
    EXPECT_EQ(std::u16string(name), u"TestRecording"); // the registered spelling
    // Room for 5 units holds 4 and the terminator.
    EXPECT_EQ(GetClassNameW(window, name, 5), 4);      // cut to fit, terminated
    EXPECT_EQ(std::u16string(name), u"Test");
    DestroyWindow(window);
}

TEST_F(WindowTest, CreationRunsCreateInsideAndARefusalLeavesNoWindow) {
    HWND window = make_window(u"TestRecording", u"Main", 0);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().message, WM_CREATE);
    EXPECT_EQ(create_title_seen, u"Main");

    register_class(u"TestRefusing", refusing_procedure);
    EXPECT_EQ(make_window(u"TestRefusing", u"x", 0), nullptr);
    // The failed creation returned no handle to ask about, so a leftover window has to be looked
    // for by its class name.
    for (HWND listed : enumerate()) {
        char16_t name[64];
        GetClassNameW(listed, name, 64);
        EXPECT_NE(std::u16string(name), u"TestRefusing");
    }
    DestroyWindow(window);
}

TEST_F(WindowTest, PropertiesOfTopLevelAndChildWindows) {
    HWND top = make_window(u"TestRecording", u"Top", 0);
    HWND child = make_window(u"TestRecording", u"Child", WS_CHILD | WS_VISIBLE, top);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(top, child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);

    // A child shows only while its parent does.
    EXPECT_FALSE(IsWindowVisible(child));
    // ShowWindow returns whether the window was visible before the call, hence false for this
    // first showing and true for the hiding below.
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));

    char16_t text[16];
    EXPECT_EQ(GetWindowTextW(top, text, 16), 3);
    EXPECT_EQ(std::u16string(text), u"Top");
    EXPECT_TRUE(SetWindowTextW(top, u"Renamed"));
    EXPECT_EQ(GetWindowTextLengthW(top), 7);
    // A buffer of 4 units takes 3 of the 7 and the terminator, giving "Ren".
    EXPECT_EQ(GetWindowTextW(top, text, 4), 3);
    EXPECT_EQ(std::u16string(text), u"Ren");

    DWORD process = 0;
    EXPECT_NE(GetWindowThreadProcessId(top, &process), 0u);
    EXPECT_EQ(process, static_cast<DWORD>(::getpid()));

    // Only top-level windows are listed.
    auto listed = enumerate();
    EXPECT_NE(std::find(listed.begin(), listed.end(), top), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), child), listed.end());

    // Destruction: WM_DESTROY to the window, then to its children; both handles die.
    received.clear();
    EXPECT_TRUE(DestroyWindow(top));
    // The exact count also rules out activation messages. SW_SHOWNA showed the window without
    // activating it, so none are due.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].window, top);
    EXPECT_EQ(received[0].message, WM_DESTROY);
    EXPECT_EQ(received[1].window, child);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, ForegroundChangesActivateAndDeactivate) {
    HWND first = make_window(u"TestRecording", u"First", WS_VISIBLE);
    EXPECT_EQ(GetForegroundWindow(), first); // shown on creation, so in front
    HWND second = make_window(u"TestRecording", u"Second", 0);
    received.clear();

    EXPECT_TRUE(SetForegroundWindow(second));
    EXPECT_EQ(GetForegroundWindow(), second);
    // At least two, not exactly two, because the default handling of activation also moves the
    // focus, and that sends messages of its own.
    ASSERT_GE(received.size(), 2u);
    // The window losing the front hears of it before the new one does.
    EXPECT_EQ(received[0].window, first);
    EXPECT_EQ(received[0].message, WM_ACTIVATE);
    // Only the low word holds the activation state; the high word tells whether the window is
    // minimized.
    EXPECT_EQ(LOWORD(received[0].wparam), WA_INACTIVE);
    EXPECT_EQ(received[1].window, second);
    EXPECT_EQ(received[1].message, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(received[1].wparam), WA_ACTIVE);
    EXPECT_EQ(GetFocus(), second); // the default handling of activation

    // The window in front is listed first.
    auto listed = enumerate();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), second);

    DestroyWindow(second);
    // The foreground is left empty; it does not pass to the first window, though that one is still
    // visible.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    DestroyWindow(first);
}

TEST_F(WindowTest, FocusMovesWithMessagesToBothWindows) {
    HWND a = make_window(u"TestRecording", u"a", 0);
    HWND b = make_window(u"TestRecording", u"b", 0);
    // Gives a the focus beforehand, so that the measured call has a window to take it from.
    SetFocus(a);
    received.clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(messages_to(a), std::vector<UINT>{WM_KILLFOCUS});
    EXPECT_EQ(messages_to(b), std::vector<UINT>{WM_SETFOCUS});
    EXPECT_EQ(GetFocus(), b);
    DestroyWindow(b);
    // Destroying the holder clears the focus and does not hand it back to a.
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(a);
}

TEST_F(WindowTest, GeometryOfNestedWindows) {
    HWND top = CreateWindowExW(0, u"TestRecording", u"t", 0, 10, 20, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"TestRecording", u"c", WS_CHILD, 5, 6, 50, 40, top, nullptr,
                                 nullptr, nullptr);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(child, &rect));
    // The child's position counts from its parent's corner: 10 + 5 = 15 and 20 + 6 = 26. Adding
    // its size of 50 by 40 gives 65 and 66.
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.right, 65);
    EXPECT_EQ(rect.bottom, 66);
    POINT point{20, 30};
    ASSERT_TRUE(ScreenToClient(child, &point));
    // The point is converted in place: 20 - 15 = 5 and 30 - 26 = 4.
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 4);

    received.clear();
    // Changes the position from 10,20 to 0,0 and the width from 300 to 480, so both a move and a
    // size message are due.
    EXPECT_TRUE(MoveWindow(top, 0, 0, 480, 200, FALSE));
    EXPECT_EQ(messages_to(top), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    ASSERT_TRUE(GetClientRect(top, &rect));
    // A client rectangle starts at 0,0, so right and bottom are its width and height. They equal
    // the full window size, with nothing taken off for a frame.
    EXPECT_EQ(rect.right, 480);
    EXPECT_EQ(rect.bottom, 200);
    DestroyWindow(top);
}

// Each call that changes or reads one window fails on a destroyed one with the invalid-window
// error, sends nothing and leaves no lock held behind (the next case would hang).
TEST_F(WindowTest, CallsOnADestroyedWindowFailWithTheInvalidWindowError) {
    HWND gone = make_window(u"TestRecording", u"Gone", 0);
    ASSERT_TRUE(DestroyWindow(gone));
    RECT rect{};
    // Wrapping each call in a function without parameters lets one loop run calls with different
    // signatures. The lambdas capture by reference, so gone and rect must outlive the vector.
    const std::vector<std::pair<const char*, std::function<BOOL()>>> calls = {
        {"ShowWindow", [&] { return ShowWindow(gone, SW_SHOW); }},
        {"EnableWindow", [&] { return EnableWindow(gone, FALSE); }},
        {"IsWindowEnabled", [&] { return IsWindowEnabled(gone); }},
        {"MoveWindow", [&] { return MoveWindow(gone, 1, 2, 3, 4, TRUE); }},
        {"GetClientRect", [&] { return GetClientRect(gone, &rect); }},
        {"InvalidateRect", [&] { return InvalidateRect(gone, nullptr, TRUE); }},
        {"ValidateRect", [&] { return ValidateRect(gone, nullptr); }},
        {"UpdateWindow", [&] { return UpdateWindow(gone); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Records and error are reset for each call, so that neither can be left over from the one
        // before.
        received.clear();
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(call());
        // FALSE alone proves little, as IsWindowEnabled and EnableWindow can also return it for a
        // live window; the error code is what tells the failure.
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_TRUE(received.empty());
    }

    // A live window with no rectangle to fill fails the same way.
    HWND live = make_window(u"TestRecording", u"Live", 0);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetClientRect(live, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The same window with a rectangle succeeds, so the failure above came from the null pointer
    // alone.
    EXPECT_TRUE(GetClientRect(live, &rect));
    DestroyWindow(live);
}

} // namespace
