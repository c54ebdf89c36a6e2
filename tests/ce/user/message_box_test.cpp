/*
 * Checks MessageBoxW on a headless display, where it writes its text to stderr and answers with
 * the default button without any input. One test captures stderr around calls in this process. The
 * other starts a second program that shows a box, then finds that box from here by class and
 * title, brings it to the front and waits for the program to report its answer.
 */
#include "ce/user/message_box.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs `action` with stderr going to a file, and returns what it wrote there.
template <class Action>
std::string capture_stderr(const std::filesystem::path& file, Action action) {
    // Flushed before the switch so that earlier output doesn't end up in the file, and again after
    // the action so that its output does.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    // Truncated on opening, so calls that reuse the same path don't see each other's text.
    const int target = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(target, STDERR_FILENO);
    ::close(target);
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the first top-level window of class "Dialog" whose title matches exactly, or null when
// there is none, which lets callers poll with it.
HWND find_dialog(const std::u16string& title) {
    struct Search {
        std::u16string title;
        HWND found = nullptr;
    } search{title};
    EnumWindows(
        [](HWND window, LPARAM lparam) {
            // The callback can't capture anything, since it has to convert to a plain function
            // pointer, so the search state travels through lparam.
            auto* search = reinterpret_cast<Search*>(lparam);
            char16_t text[MAX_PATH];
            GetClassNameW(window, text, MAX_PATH);
            if (std::u16string(text) == u"Dialog") {
                GetWindowTextW(window, text, MAX_PATH);
                if (text == search->title) {
                    search->found = window;
                    // FALSE ends the enumeration at the first match.
                    return FALSE;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("CE_DISPLAY", "headless", 1); }
    void TearDown() override {
        ::unsetenv("CE_DISPLAY");
        ::unsetenv("CE_MESSAGEBOX_SECONDS");
    }
    test::ScratchDevice device;
};

TEST_F(MessageBoxTest, HeadlessLogsTheTextAndAnswersTheDefaultButton) {
    int answer = 0;
    const std::string logged = capture_stderr(device.host("Temp/stderr.txt"), [&] {
        answer = MessageBoxW(nullptr, u"Please run links\n", u"Hearthpane", MB_OK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_NE(logged.find("Hearthpane"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Please run links"), std::string::npos) << logged;
    EXPECT_EQ(find_dialog(u"Hearthpane"), nullptr); // gone with the box

    struct Case {
        UINT type;
        int answer;
    };
    // The flag picks the default button by position: the second of Yes and No is No. Retry and
    // Cancel are only two buttons, so asking for the third is expected to give the last, Cancel.
    for (const Case& c :
         {Case{MB_OKCANCEL, IDOK}, Case{MB_YESNO, IDYES}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO},
          Case{MB_RETRYCANCEL | MB_DEFBUTTON3, IDCANCEL}}) {
        capture_stderr(device.host("Temp/stderr.txt"),
                       [&] { answer = MessageBoxW(nullptr, u"?", u"Q", c.type); });
        EXPECT_EQ(answer, c.answer) << c.type;
    }
}

TEST_F(MessageBoxTest, AnotherProgramFindsTheBoxWindowAndBringsItToTheFront) {
    // The box stays up long enough for the steps below on a loaded machine.
    ::setenv("CE_MESSAGEBOX_SECONDS", "10", 1);
    test::SpawnedProcess program(test::test_program("window_owner"),
                                 {"TessaroClass_Box", "Hearthpane", "messagebox"});
    HWND dialog = nullptr;
    // The program needs time to start and open its box, so the search is repeated until a deadline
    // instead of being done once.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!dialog && std::chrono::steady_clock::now() < deadline) {
        dialog = find_dialog(u"Hearthpane");
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetParent(dialog), nullptr);
    DWORD process = 0;
    GetWindowThreadProcessId(dialog, &process);
    // The handle found here belongs to a window of the other process.
    EXPECT_EQ(process, static_cast<DWORD>(program.pid()));

    // A window of this process takes the foreground first, so the switch to the dialog is a real
    // change.
    HWND mine = nullptr;
    {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.lpszClassName = u"TestBoxWatcher";
        RegisterClassW(&window_class);
        mine = CreateWindowExW(0, u"TestBoxWatcher", u"w", WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                               nullptr, nullptr);
    }
    EXPECT_EQ(GetForegroundWindow(), mine);
    EXPECT_TRUE(SetForegroundWindow(dialog));
    EXPECT_EQ(GetForegroundWindow(), dialog);

    // Nobody presses a button: the box ends by itself and gives IDOK, which is 1. The wait is
    // longer than the 10 seconds set above.
    EXPECT_EQ(program.read_line(30s), "answer 1");
    EXPECT_EQ(program.wait(30s), 0);
    EXPECT_FALSE(IsWindow(dialog));
    DestroyWindow(mine);
}

} // namespace
