/*
 * Runs helper programs beside the test process and checks that windows can be found, messaged,
 * listed and brought to the front across the process boundary. Some tests own a window here and
 * let a window_sender program act on it; others start a window_owner program and act on its window
 * from here. What the local window procedure records lands in one shared vector, which the fixture
 * empties before each test. A window's procedure runs on the thread that made it, so while a
 * helper messages a local window the test has to pump messages instead of just waiting for output.
 */
#include "ce/device/device_root.h"
#include "ce/device/window_directory.h"
#include "ce/device/window_socket.h"
#include "ce/kernel/last_error.h"
#include "ce/locale/utf8.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One message as the procedure saw it. For WM_COPYDATA, lparam is stored as 0 and the tag and text
// are copied out, because the structure behind the pointer is only good while the message is
// handled.
struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    ULONG_PTR tag;
    std::u16string text;
};
std::vector<Received> received;

LRESULT receiving_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        // cbData counts bytes, so it is halved to get UTF-16 units: 12 bytes make a text of 6
        // units. The length is explicit, so no terminator is needed.
        received.push_back(
            {message, wparam, 0, copy->dwData,
             std::u16string(static_cast<const char16_t*>(copy->lpData), copy->cbData / 2)});
        // Neither 0 nor 1, so a sender that reports 77 must have got this procedure's own answer
        // and not a default or a plain success flag.
        return 77;
    }
    // Messages below WM_USER, such as WM_PAINT or WM_ACTIVATE, are not recorded. The tests depend
    // on this when they check the exact size of received.
    if (message >= WM_USER) {
        received.push_back({message, wparam, lparam, 0, {}});
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Inverse of number(): handles travel between the programs as decimal text. std::stoull throws if
// the text does not start with a number.
HWND parse_window(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(text)));
}

std::string number(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

std::vector<HWND> enumerate() {
    std::vector<HWND> windows;
    // The lambda captures nothing, so that it converts to a plain callback; the vector reaches it
    // through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumWindows(
        [](HWND window, LPARAM lparam) {
            reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool listed(HWND window) {
    auto windows = enumerate();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Handles this thread's messages until the process ends, then returns its first output line.
std::optional<std::string> pump_until_line(test::SpawnedProcess& process) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The first line ends the loop at once. A process that prints nothing costs the full 20 s and
    // gives an empty optional, so the caller's comparison fails instead of hanging.
    while (std::chrono::steady_clock::now() < deadline) {
        MSG message;
        // Empties the queue before each short wait for output, so a helper that needs an answer
        // from this thread is not held up by the reading.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        if (auto line = process.read_line(10ms)) {
            return line;
        }
    }
    return std::nullopt;
}

// A window_owner program; its window's handle.
struct Owner {
    // The program takes its arguments as class, title, mode, while this constructor puts mode
    // before title, so that tests can change the mode alone.
    explicit Owner(const std::string& class_name, const std::string& mode = "serve",
                   const std::string& title = "Owner")
        : process(test::test_program("window_owner"), {class_name, title, mode}) {
        // Its own activation is reported before the handle.
        while (auto line = process.read_line(10s)) {
            // Lines before the handle are dropped; those after it stay unread for the test. If no
            // handle line comes, window stays null, which is why the tests assert on it first.
            if (line->rfind("hwnd ", 0) == 0) {
                window = parse_window(line->substr(5));
                break;
            }
        }
    }
    test::SpawnedProcess process;
    HWND window = nullptr;
};

class WindowAcrossProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The vector is global and outlives the fixture object, so records of an earlier test
        // would otherwise be counted in this one.
        received.clear();
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = receiving_procedure;
        window_class.lpszClassName = u"TestReceiver";
        // The result is ignored: from the second test on the class is already registered, the call
        // fails, and the first registration goes on serving.
        RegisterClassW(&window_class);
    }

    HWND make_receiver() {
        // WS_VISIBLE matters: a window shown on creation comes to the front, which is how the
        // listing test takes the foreground away from the other program.
        return CreateWindowExW(0, u"TestReceiver", u"Receiver", WS_VISIBLE, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
    }

    test::ScratchDevice device;
};

TEST_F(WindowAcrossProcessesTest, AnotherProgramFindsTheWindowAndMessagesIt) {
    HWND window = make_receiver();
    ASSERT_NE(window, nullptr);

    test::SpawnedProcess finder(test::test_program("window_sender"), {"find", "TestReceiver"});
    EXPECT_EQ(pump_until_line(finder), "found " + number(window));
    EXPECT_EQ(finder.read_line(30s), "done");

    // WM_COPYDATA carries its bytes and tag across; the answer comes back.
    test::SpawnedProcess sender(test::test_program("window_sender"),
                                {"send", number(window), "lock \xc3\xa9"});
    EXPECT_EQ(pump_until_line(sender), "result 77 error 0");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_COPYDATA);
    EXPECT_EQ(received[0].tag, 0u);
    // The two UTF-8 bytes c3 a9 on the command line arrive as the single UTF-16 unit 00e9.
    EXPECT_EQ(received[0].text, u"lock \u00e9");

    test::SpawnedProcess poster(test::test_program("window_sender"),
                                {"post", number(window), "5", "-6"});
    EXPECT_EQ(pump_until_line(poster), "posted 1 error 0");
    // The post reaches the queue through the window's socket, after the poster has said so.
    MSG message;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits on the number of records and not on the first message taken, since PeekMessageW can
    // also return messages that the procedure leaves unrecorded.
    while (received.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        } else {
            std::this_thread::sleep_for(1ms);
        }
    }
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].message, WM_USER + 1u);
    EXPECT_EQ(received[1].wparam, 5u);
    // A negative value shows that the sign survives the trip; widened from an unsigned 32-bit
    // field to 64 bits it would read 4294967290.
    EXPECT_EQ(received[1].lparam, -6);
    DestroyWindow(window);
}

TEST_F(WindowAcrossProcessesTest, TheSocketRefusesEveryRequestWhoseParameterWouldBeAPointer) {
    HWND window = make_receiver();
    ASSERT_NE(window, nullptr);
    // The test is a client of its own process's socket. This thread blocks in each delivery below,
    // so the answers have to come without its window procedure running.
    const auto socket = ce::WindowDirectory::current()->socket_path(::getpid());
    // One request and the status it must get. sent asks for the procedure's result, otherwise the
    // request is a post; record says that it carries WM_COPYDATA bytes in its payload.
    struct Case {
        const char* what;
        UINT message;
        bool sent;
        bool record;
        std::int64_t lparam;
        ce::Delivery expected;
    };
    // Written straight on the socket, as any program of the user could. Numbers pass; a posted
    // request that passes waits in this thread's queue.
    const Case cases[] = {
        {"WM_COPYDATA sent without its record", WM_COPYDATA, true, false, 0x10,
         ce::Delivery::refused},
        {"WM_COPYDATA posted without its record", WM_COPYDATA, false, false, 0x10,
         ce::Delivery::refused},
        {"WM_COPYDATA posted with its record", WM_COPYDATA, false, true, 0, ce::Delivery::refused},
        {"a record on another message", WM_USER + 1, true, true, 0, ce::Delivery::refused},
        {"WM_SETTEXT", WM_SETTEXT, false, false, 0x10, ce::Delivery::refused},
        {"WM_HELP", WM_HELP, false, false, 0x10, ce::Delivery::refused},
        {"WM_SETTINGCHANGE naming a section", WM_SETTINGCHANGE, false, false, 0x10,
         ce::Delivery::refused},
        {"WM_SETTINGCHANGE without a section", WM_SETTINGCHANGE, false, false, 0,
         ce::Delivery::delivered},
        {"a number in a message of the program", WM_USER + 2, false, false, 0x10,
         ce::Delivery::delivered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ce::WindowRequest request;
        request.wants_result = c.sent;
        request.window = reinterpret_cast<std::uintptr_t>(window);
        request.message = c.message;
        request.wparam = 7;
        request.lparam = c.lparam;
        request.copy_data = c.record;
        if (c.record) {
            // Four bytes are two whole UTF-16 units, so the record is neither empty nor cut in
            // half when it is refused.
            request.payload.assign(4, std::byte{'x'});
        }
        EXPECT_EQ(ce::deliver_to_window_socket(socket, request, 10000).status, c.expected);
    }
    // A posted request is answered before it is queued: wait for the last one.
    std::vector<UINT> queued;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The loop ends on the last table entry that is delivered. A delivered case added after it
    // needs a new end condition here and a longer list below.
    while ((queued.empty() || queued.back() != WM_USER + 2) &&
           std::chrono::steady_clock::now() < deadline) {
        MSG message;
        if (!PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        // The visible window may be due a paint at any moment, which has nothing to do with the
        // requests, so WM_PAINT is left out of the comparison.
        if (message.message != WM_PAINT) {
            queued.push_back(message.message);
        }
        DispatchMessageW(&message);
    }
    // The two delivered cases, in table order. A refused request that had been queued all the same
    // would show up here as an extra entry.
    EXPECT_EQ(queued, (std::vector<UINT>{WM_SETTINGCHANGE, WM_USER + 2}));
    // One record for two queued messages: WM_SETTINGCHANGE lies below WM_USER and goes to the
    // default handling unrecorded.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].lparam, 0x10);
    DestroyWindow(window);
}

TEST_F(WindowAcrossProcessesTest, QueriesSendsAndListingReachAnotherProgramsWindow) {
    Owner owner("TessaroClass_Test");
    ASSERT_NE(owner.window, nullptr);
    EXPECT_TRUE(IsWindow(owner.window));
    EXPECT_TRUE(IsWindowVisible(owner.window));
    char16_t text[64];
    // The returned lengths leave out the terminator: 17 units for the class name, 5 for the title.
    ASSERT_EQ(GetClassNameW(owner.window, text, 64), 17);
    EXPECT_EQ(std::u16string(text), u"TessaroClass_Test");
    ASSERT_EQ(GetWindowTextW(owner.window, text, 64), 5);
    EXPECT_EQ(std::u16string(text), u"Owner");
    DWORD process = 0;
    GetWindowThreadProcessId(owner.window, &process);
    EXPECT_EQ(process, static_cast<DWORD>(owner.process.pid()));
    EXPECT_EQ(GetForegroundWindow(), owner.window); // it showed its window last

    std::u16string word = u"%CommandLineEmpty%";
    // The size is in bytes and without a terminator: 18 units give 36.
    COPYDATASTRUCT copy{0, static_cast<DWORD>(word.size() * 2), word.data()};
    EXPECT_EQ(SendMessageW(owner.window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 77);
    EXPECT_EQ(owner.process.read_line(30s), "copydata 0 %CommandLineEmpty%");
    EXPECT_TRUE(PostMessageW(owner.window, WM_USER + 1, 3, 4));
    // Each action's output line is read before the next action starts; a line left unread would be
    // taken for the answer to a later step.
    EXPECT_EQ(owner.process.read_line(30s), "posted 3 4");

    // Bringing another window to the front deactivates the program's window, and back.
    HWND mine = make_receiver();
    EXPECT_EQ(owner.process.read_line(30s), "activate 0");
    EXPECT_TRUE(SetForegroundWindow(owner.window));
    EXPECT_EQ(owner.process.read_line(30s), "activate 1");

    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", {"windows"});
    std::vector<std::string> lines;
    // Reading stops when no further line comes, so lines holds the whole listing before the exit
    // status is checked.
    while (auto line = tool.read_line(30s)) {
        lines.push_back(*line);
    }
    EXPECT_EQ(tool.wait(30s), 0);
    // A heading and two windows, the other program's and this one's.
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 can only match at the very start, so it serves as a "starts with" test
    // here and below.
    EXPECT_EQ(lines[0].rfind("HANDLE", 0), 0u);
    // The window in front first, marked; then the newest.
    EXPECT_EQ(lines[1].rfind(number(owner.window) + " ", 0), 0u) << lines[1];
    // The spaces around the number keep a pid such as 42 from matching inside 1423.
    EXPECT_NE(lines[1].find(" " + std::to_string(owner.process.pid()) + " "), std::string::npos);
    EXPECT_NE(lines[1].find(" yes "), std::string::npos);
    EXPECT_NE(lines[1].find(" * "), std::string::npos);
    EXPECT_NE(lines[1].find("TessaroClass_Test  Owner"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind(number(mine) + " ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].find(" * "), std::string::npos);

    EXPECT_TRUE(PostMessageW(owner.window, WM_CLOSE, 0, 0));
    // PostMessageW returns before the window has closed, so the program's exit has to be awaited
    // before the handle is tested.
    EXPECT_EQ(owner.process.wait(30s), 0);
    EXPECT_FALSE(IsWindow(owner.window));
    DestroyWindow(mine);
}

TEST_F(WindowAcrossProcessesTest, AChildWindowIsNotListedAmongTopLevelWindows) {
    Owner owner("TessaroClass_Child", "child");
    ASSERT_NE(owner.window, nullptr);
    auto line = owner.process.read_line(30s);
    // The constructor stopped reading at the handle line, so the child's line is still next. The
    // check for a line comes first because the parse below dereferences it.
    ASSERT_TRUE(line && line->rfind("child ", 0) == 0);
    HWND child = parse_window(line->substr(6));
    // Shows that the listing works at all; an empty list would satisfy the check on the child by
    // itself.
    EXPECT_TRUE(listed(owner.window));
    EXPECT_FALSE(listed(child));
}

TEST_F(WindowAcrossProcessesTest, AHungProgramTimesSendsOutButNeverBlocksListingOrPosting) {
    Owner owner("TessaroClass_Hung", "hang");
    ASSERT_NE(owner.window, nullptr);
    EXPECT_TRUE(listed(owner.window));
    // Posting only needs the program's socket thread, which still serves.
    EXPECT_TRUE(PostMessageW(owner.window, WM_USER + 1, 0, 0));

    std::u16string word = u"run";
    COPYDATASTRUCT copy{0, static_cast<DWORD>(word.size() * 2), word.data()};
    // Cleared first, so that the error read afterwards can only come from this send.
    SetLastError(0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendMessageW(owner.window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    // Half a second of slack below the limit allows for differences in timing, yet still rules out
    // a send that failed at once.
    EXPECT_GE(waited, std::chrono::milliseconds(ce::cross_process_send_timeout_ms - 500));
    EXPECT_LT(waited, 30s); // it gave up rather than wait for ever
    // A send that timed out does not make the window count as gone.
    EXPECT_TRUE(IsWindow(owner.window));
}

TEST_F(WindowAcrossProcessesTest, TheWindowOfAProgramThatDiedIsGone) {
    Owner owner("TessaroClass_Dies");
    ASSERT_NE(owner.window, nullptr);
    ASSERT_EQ(GetForegroundWindow(), owner.window);
    const auto pid = owner.process.pid();
    // The program is ended from outside instead of through WM_CLOSE, so the calls below meet a
    // window whose owner is no longer there to answer.
    owner.process.kill();

    EXPECT_FALSE(IsWindow(owner.window));
    EXPECT_FALSE(listed(owner.window));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    SetLastError(0);
    EXPECT_EQ(SendMessageW(owner.window, WM_USER + 1, 0, 0), 0);
    // The error tells a dead owner from a hung one, for which the same kind of send ends in
    // ERROR_TIMEOUT.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageW(owner.window, WM_USER + 1, 0, 0));
    // Its records, lock and socket were cleaned away.
    auto folder = *ce::runtime_dir() / "windows";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name, "p" + std::to_string(pid));
        EXPECT_NE(name, "s" + std::to_string(pid));
        // No name at all may start with w, which can be demanded because this test makes no window
        // of its own.
        EXPECT_NE(name.rfind("w", 0), 0u) << name;
    }
}

TEST_F(WindowAcrossProcessesTest, AProgramOfAnotherUserCanNeitherFindNorMessageTheWindows) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a program as another user";
    }
    HWND window = make_receiver();
    ASSERT_NE(window, nullptr);
    const std::string handle = number(window);

    test::SpawnedProcess finder(test::test_program("window_sender"),
                                {"as-nobody", "find", "TestReceiver"});
    // A search that succeeds prints a "found" line first, so "done" as the first line means that
    // nothing was found.
    EXPECT_EQ(pump_until_line(finder), "done");
    // The poster is handed the real handle, so its failure does not come from having failed to
    // find the window.
    test::SpawnedProcess poster(test::test_program("window_sender"),
                                {"as-nobody", "post", handle, "1", "2"});
    EXPECT_EQ(pump_until_line(poster),
              "posted 0 error " + std::to_string(ERROR_INVALID_WINDOW_HANDLE));

    // Even with the folders opened up, the socket itself refuses another user's connection.
    const auto runtime = *ce::runtime_dir();
    const auto windows = runtime / "windows";
    const auto socket = windows / ("s" + std::to_string(::getpid()));
    // Mode 0711 lets other users pass through a folder without listing it, and 0666 lets them open
    // the socket. With both set below, file permissions no longer stop the connection.
    ASSERT_TRUE(std::filesystem::exists(socket));
    ::chmod(runtime.c_str(), 0711);
    ::chmod(windows.c_str(), 0711);
    ::chmod(socket.c_str(), 0666);
    test::SpawnedProcess raw(test::test_program("window_sender"),
                             {"as-nobody", "raw", socket.string(), handle});
    // The answer is kept in a variable and compared only after the modes are put back; the raw
    // connection needs them open until it has finished.
    auto status = pump_until_line(raw);
    ::chmod(socket.c_str(), 0600);
    ::chmod(windows.c_str(), 0700);
    ::chmod(runtime.c_str(), 0700);
    EXPECT_EQ(status, "status 2"); // refused as another user's

    MSG message;
    // Drains the queue first, so that a message that had got through would be recorded and fail
    // the check below.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_TRUE(received.empty());
    DestroyWindow(window);
}

} // namespace
