#include "skin_ui/app/application.h"

#include "ce/device/device_root.h"
#include "ce/device/window_directory.h"
#include "ce/device/window_socket.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

const std::string app = "Hearthpane";

class Handshake : public testing::Test {
protected:
    Handshake() {
        ::setenv("CE_DISPLAY", "headless", 1);
        ::unsetenv("CE_MESSAGEBOX_SECONDS");
    }

    // Starts an instance of the framework program with a command line and options.
    static std::unique_ptr<test::SpawnedProcess> instance(const std::string& command_line,
                                                          std::vector<std::string> options = {}) {
        std::vector<std::string> args{app, command_line};
        args.insert(args.end(), options.begin(), options.end());
        return std::make_unique<test::SpawnedProcess>(test::test_program("handshake_instance"),
                                                      args);
    }
    // Waits until a first instance has built its window; its handle, as the instance wrote it.
    static std::string ready(test::SpawnedProcess& first, const std::string& command_line) {
        EXPECT_EQ(first.read_line(10s), "started " + command_line);
        auto line = first.read_line(10s);
        EXPECT_TRUE(line && line->rfind("ready ", 0) == 0) << line.value_or("(nothing)");
        return line ? line->substr(6) : std::string();
    }
    // Runs the sending half in a process of its own; 0 when it reached an instance, 1 when not.
    static int hand_over(const std::string& command_line, std::vector<std::string> options = {}) {
        std::vector<std::string> args{app, command_line};
        args.insert(args.end(), options.begin(), options.end());
        test::SpawnedProcess sender(test::test_program("handshake_sender"), args);
        return sender.wait(30s);
    }
    void log_on() { ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1)); }

    test::ScratchDevice device;
};

TEST_F(Handshake, SecondStartHandsItsCommandLineToTheFirstAndEnds) {
    auto first = instance("run");
    ready(*first, "run");
    for (const std::string text : {"lock", "", "lock up", "Grüße €"}) {
        SCOPED_TRACE(text);
        auto second = instance(text);
        EXPECT_EQ(second->wait(30s), 3);
        EXPECT_EQ(first->read_line(10s), "received " + text);
    }
}

TEST_F(Handshake, ForgedHandOverWithoutItsRecordNeverReachesTheReceiver) {
    auto first = instance("run");
    const std::string window = ready(*first, "run");
    auto directory = ce::WindowDirectory::current();
    ASSERT_TRUE(directory);
    const auto socket = directory->socket_path(static_cast<std::uint32_t>(first->pid()));
    // What any program of the user can write on the socket: the hand-over's message with a bare
    // number where the record would be, sent or posted. Taken for a record, it ends the receiver.
    for (const bool sent : {true, false}) {
        for (const std::int64_t parameter : {std::int64_t{0x10}, std::int64_t{-8}}) {
            SCOPED_TRACE(testing::Message() << "sent " << sent << " lParam " << parameter);
            ce::WindowRequest forged;
            forged.wants_result = sent;
            forged.window = std::stoull(window);
            forged.message = WM_COPYDATA;
            forged.lparam = parameter;
            EXPECT_EQ(ce::deliver_to_window_socket(socket, forged, 10000).status,
                      ce::Delivery::refused);
        }
    }
    // The receiver lives on, and the next text it delivers is the real hand-over's.
    EXPECT_EQ(hand_over("lock"), 0);
    EXPECT_EQ(first->read_line(10s), "received lock");
    EXPECT_FALSE(first->read_line(300ms).has_value());
}

struct Record {
    ULONG_PTR data;
    DWORD bytes;
    std::u16string text;
};
std::vector<Record> records;

LRESULT recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        records.push_back(
            {record->dwData, record->cbData,
             std::u16string(static_cast<const char16_t*>(record->lpData), record->cbData / 2)});
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(Handshake, HandOverRecordCarriesTheTextWithoutTerminator) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = recording_proc;
    window_class.lpszClassName = u"TessaroClass_Hearthpane";
    ASSERT_NE(RegisterClassW(&window_class), 0);
    HWND window = CreateWindowExW(0, u"TessaroClass_Hearthpane", u"", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    records.clear();
    for (const char16_t* text : {u"lock", u""}) {
        EXPECT_TRUE(Application::show_running_instance_open_bracket(text, u"Hearthpane"));
        Application::show_running_instance_close_bracket();
    }
    DestroyWindow(window);
    UnregisterClassW(u"TessaroClass_Hearthpane", nullptr);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].data, 0u);
    EXPECT_EQ(records[0].bytes, 8u);
    EXPECT_EQ(records[0].text, u"lock");
    EXPECT_EQ(records[1].data, 0u);
    EXPECT_EQ(records[1].bytes, 36u);
    EXPECT_EQ(records[1].text, u"%CommandLineEmpty%");
}

TEST_F(Handshake, HandOverLogsTheWindowItReached) {
    log_on();
    auto first = instance("run");
    const std::string window = ready(*first, "run");
    EXPECT_EQ(hand_over("lock"), 0);
    EXPECT_EQ(first->read_line(10s), "received lock");
    EXPECT_EQ(test::log_text(device, "handshake_sender"),
              "Application::show_running_instance_open_bracket cmd_line=lock\n"
              "Application::EnumProc window found hwnd=" +
                  window +
                  " 1\n"
                  "Application::EnumProc window found 2\n");
}

TEST_F(Handshake, NoRunningInstanceLeavesTheStartToItself) {
    log_on();
    EXPECT_EQ(hand_over(""), 1);
    EXPECT_EQ(test::log_text(device, "handshake_sender"),
              "Application::show_running_instance_open_bracket cmd_line=\n");
}

TEST_F(Handshake, HandOversThatArriveTogetherAreDeliveredNewestFirstEachOnce) {
    auto first = instance("run", {"--hold", "2"});
    ready(*first, "run");
    EXPECT_EQ(hand_over("first"), 0);
    EXPECT_EQ(hand_over("second"), 0);
    EXPECT_EQ(first->read_line(10s), "received second");
    EXPECT_EQ(first->read_line(10s), "received first");
    EXPECT_EQ(hand_over("third"), 0);
    EXPECT_EQ(first->read_line(10s), "received third");
    EXPECT_FALSE(first->read_line(300ms).has_value());
}

struct FoundDialog {
    HWND window = nullptr;
};

BOOL find_dialog(HWND window, LPARAM lparam) {
    char16_t class_name[16] = {};
    char16_t title[64] = {};
    GetClassNameW(window, class_name, 16);
    GetWindowTextW(window, title, 64);
    if (std::u16string_view(class_name) == u"Dialog" &&
        std::u16string_view(title) == u"Hearthpane") {
        reinterpret_cast<FoundDialog*>(lparam)->window = window;
        return FALSE;
    }
    return TRUE;
}

HWND wait_for_dialog() {
    FoundDialog found;
    for (int i = 0; i < 1000 && !found.window; ++i) {
        EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&found));
        if (!found.window) {
            std::this_thread::sleep_for(10ms);
        }
    }
    return found.window;
}

TEST_F(Handshake, MessageBoxOfTheRunningInstanceIsBroughtToTheFrontInstead) {
    ::setenv("CE_MESSAGEBOX_SECONDS", "30", 1);
    auto first = instance("nonsense", {"--message-box"});
    ready(*first, "nonsense");
    const HWND dialog = wait_for_dialog();
    ASSERT_NE(dialog, nullptr);

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = u"SomethingElse";
    ASSERT_NE(RegisterClassW(&window_class), 0);
    HWND other = CreateWindowExW(0, u"SomethingElse", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(GetForegroundWindow(), other);

    log_on();
    EXPECT_EQ(hand_over("lock"), 0);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    EXPECT_EQ(test::log_text(device, "handshake_sender"),
              "Application::show_running_instance_open_bracket cmd_line=lock\n"
              "Application::EnumProc window found 2\n");
    DestroyWindow(other);
    UnregisterClassW(u"SomethingElse", nullptr);
}

TEST_F(Handshake, OwnedWindowOfTheRightClassIsNotTakenForTheMainWindow) {
    auto first = instance("run", {"--owned"});
    ready(*first, "run");
    EXPECT_EQ(hand_over("lock"), 1);
    EXPECT_FALSE(first->read_line(300ms).has_value());
}

TEST_F(Handshake, HandOverToAnInstanceThatNeverAnswersGivesUp) {
    auto first = instance("run", {"--hang"});
    ready(*first, "run");
    // The send waits a bounded time; the sender then ends instead of hanging with it.
    EXPECT_EQ(hand_over("lock"), 0);
    // And the bracket is free again for the next start.
    EXPECT_EQ(hand_over("run"), 0);
}

TEST_F(Handshake, ColdStartWaitsForAHandOverInProgressAndIsFoundAfterwards) {
    const auto release = device.host("Temp/release");
    test::SpawnedProcess daemon(test::test_program("handshake_sender"),
                                {app, "lock", "--hold-until", release.string()});
    ASSERT_EQ(daemon.read_line(10s), "open 0");

    // The start the daemon makes while it holds the bracket waits in its own first half.
    auto shell = instance("lock");
    EXPECT_FALSE(shell->read_line(500ms).has_value());

    std::ofstream(release).put('x');
    EXPECT_EQ(daemon.wait(10s), 1);
    ready(*shell, "lock");

    EXPECT_EQ(hand_over("run"), 0);
    EXPECT_EQ(shell->read_line(10s), "received run");
}

TEST_F(Handshake, ProcessOfAnotherUserNeitherFindsNorReachesTheWindow) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a process as another user";
    }
    const std::string nobody = "65534";
    auto first = instance("run");
    const std::string window = ready(*first, "run");

    EXPECT_EQ(hand_over("found", {"--as-user", nobody}), 1);
    test::SpawnedProcess direct(test::test_program("handshake_sender"),
                                {app, "sent", "--as-user", nobody, "--send-to", window});
    auto answer = direct.read_line(30s);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->rfind("sent 0 ", 0), 0u) << *answer;
    EXPECT_EQ(direct.wait(10s), 0);

    // Neither text arrived: the next one delivered is our own.
    EXPECT_EQ(hand_over("ours"), 0);
    EXPECT_EQ(first->read_line(10s), "received ours");

    // The other user's runtime folder, made by its processes.
    if (auto ours = ce::runtime_dir()) {
        std::string name = ours->filename().string();
        const std::string prefix = "hp-" + std::to_string(::geteuid()) + "-";
        if (name.rfind(prefix, 0) == 0) {
            std::error_code error;
            std::filesystem::remove_all(
                ours->parent_path() / ("hp-" + nobody + "-" + name.substr(prefix.size())), error);
        }
    }
}

} // namespace
