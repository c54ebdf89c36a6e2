/*
 * Runs the device tool's key command as a separate process and checks which messages reach a
 * window of this one. The fixture's window procedure copies key, character and hotkey messages
 * into a list. Each test starts the tool, checks its exit code, lets pump dispatch this thread's
 * queue and then compares the list. Messages reach the list only while they are being dispatched,
 * so pump has to run between the command and the checks of what arrived.
 */
#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"
#include "ce/user/window.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// The window procedure is a plain function without access to the fixture, so it finds the list
// through this pointer. It is null outside a fixture's life, and record then stores nothing.
std::vector<Received>* received = nullptr;

LRESULT record(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (received && (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
                     message == WM_HOTKEY)) {
        received->push_back({message, wparam, lparam});
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class KeyCommand : public testing::Test {
protected:
    KeyCommand() {
        received = &messages;
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = record;
        window_class.lpszClassName = u"KeyTarget";
        RegisterClassW(&window_class);
        window = CreateWindowExW(0, u"KeyTarget", u"keys", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    ~KeyCommand() override {
        DestroyWindow(window);
        UnregisterClassW(u"KeyTarget", nullptr);
        // Cleared after DestroyWindow, which can still call the window procedure.
        received = nullptr;
    }

    static int key(const std::string& name) {
        test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", {"key", name});
        EXPECT_TRUE(tool.started());
        return tool.wait(30s);
    }
    // Handles this thread's messages until `count` key messages arrived or time ran out.
    void pump(std::size_t count) {
        // Time running out is not reported here; the size checks after each call catch it. The
        // inner loop empties the queue, so surplus messages already waiting are recorded too and
        // break those checks.
        const auto until = std::chrono::steady_clock::now() + 10s;
        MSG message{};
        while (messages.size() < count && std::chrono::steady_clock::now() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    // Members are built before the constructor body runs, so the device exists when the window is
    // created and is still there when the destructor destroys it.
    test::ScratchDevice device;
    std::vector<Received> messages;
    HWND window = nullptr;
};

TEST_F(KeyCommand, LetterIsPressedTypedAndReleased) {
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(key("Q"), 0);
    pump(3);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    // Key messages carry the virtual key, which for a letter is its upper-case code; WM_CHAR
    // carries the unshifted character, 'q'. pump calls no TranslateMessage, so the character has
    // to arrive without it.
    EXPECT_EQ(messages[0].wparam, WPARAM{'Q'});
    EXPECT_EQ(messages[0].lparam & (LPARAM{1} << 30), 0); // a first press
    EXPECT_EQ(messages[1].message, WM_CHAR);
    EXPECT_EQ(messages[1].wparam, WPARAM{'q'});
    EXPECT_EQ(messages[2].message, WM_KEYUP);
    EXPECT_EQ(messages[2].wparam, WPARAM{'Q'});
}

TEST_F(KeyCommand, KeysWithoutACharacterAndSoftKeys) {
    EXPECT_EQ(key("Left"), 0);
    pump(2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wparam, WPARAM{VK_LEFT});
    EXPECT_EQ(messages[1].message, WM_KEYUP);

    // Emptied so that pump counts, and the indexes below address, only the second key's messages.
    messages.clear();
    EXPECT_EQ(key("SOFT_RIGHT"), 0);
    pump(2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_HOTKEY);
    // WM_HOTKEY holds the virtual key in the high word of lparam and the modifiers in the low
    // word. The soft key's release is a second WM_HOTKEY marked MOD_KEYUP, not a WM_KEYUP.
    EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(messages[0].lparam)), VK_F2);
    EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(messages[0].lparam)), 0);
    EXPECT_EQ(messages[1].message, WM_HOTKEY);
    EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(messages[1].lparam)), MOD_KEYUP);
}

TEST_F(KeyCommand, UnknownNameIsRefused) {
    EXPECT_EQ(key("Hyper"), 2);
    EXPECT_EQ(key("a"), 2); // letters are named in upper case
    pump(0);
    EXPECT_TRUE(messages.empty());
}

} // namespace
