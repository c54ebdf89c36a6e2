#include "ce/user/edit_control.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "tests/support/message_pump.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

class TypeCommand : public testing::Test {
protected:
    TypeCommand() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.lpszClassName = u"TypeTarget";
        RegisterClassW(&window_class);
        window = CreateWindowExW(0, u"TypeTarget", u"typing", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40,
                                 nullptr, nullptr, nullptr, nullptr);
        edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 100, 40,
                               window, nullptr, nullptr, nullptr);
    }
    ~TypeCommand() override {
        DestroyWindow(window);
        UnregisterClassW(u"TypeTarget", nullptr);
    }

    static int type(const std::vector<std::string>& args) {
        std::vector<std::string> words{"type"};
        words.insert(words.end(), args.begin(), args.end());
        test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", words);
        EXPECT_TRUE(tool.started());
        return tool.wait(30s);
    }
    std::u16string text() const { return test::window_text(edit); }
    // Handles this thread's messages until the control holds `expected` or time ran out.
    void pump_until(const std::u16string& expected) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        MSG message{};
        while (text() != expected && std::chrono::steady_clock::now() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    test::ScratchDevice device;
    HWND window = nullptr;
    HWND edit = nullptr;
};

TEST_F(TypeCommand, TextReachesTheFocusedControlOfTheWindowInFront) {
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(GetForegroundWindow(), window);
    SetFocus(edit);
    EXPECT_EQ(type({"Привет,\nmir \xF0\x9F\x98\x80"}), 0);
    pump_until(u"Привет,\r\nmir \U0001F600");
    EXPECT_EQ(text(), u"Привет,\r\nmir \U0001F600") << "a line break types Enter";
}

TEST_F(TypeCommand, WrongWordsAreRefused) {
    EXPECT_EQ(type({}), 2);
    EXPECT_EQ(type({"a", "b"}), 2);
}

} // namespace
