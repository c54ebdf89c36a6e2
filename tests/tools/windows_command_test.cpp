#include "ce/user/window.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::vector<std::string> listing() {
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", {"windows"});
    std::vector<std::string> lines;
    while (auto line = tool.read_line(10s)) {
        lines.push_back(*line);
    }
    EXPECT_EQ(tool.wait(10s), 0);
    return lines;
}

TEST(WindowsCommand, ATitleCannotEndItsLineOrForgeAnother) {
    test::ScratchDevice device;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = u"Listed\tClass";
    ASSERT_NE(RegisterClassW(&window_class), 0);
    const std::u16string title = u"Inbox\n1 2 yes * Forged Title\r\x1b[2J\\n\u0085\x7f end";
    HWND window = CreateWindowExW(0, window_class.lpszClassName, title.c_str(), WS_VISIBLE, 0, 0,
                                  10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    const auto lines = listing();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Listed\\tClass  Inbox\\n1 2 yes * Forged Title\\r\\x1b[2J\\\\n\\x85"
                            "\\x7f end"),
              std::string::npos)
        << lines[1];
    DestroyWindow(window);
    UnregisterClassW(window_class.lpszClassName, nullptr);
}

} // namespace
