// The line monitor in a program of its own, driven by ce-device as a phone's calls would drive it.
#include "ce/locale/utf8.h"
#include "ce/tapi/line.h"
#include "ce/tapi/line_event_record.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "platform/registry.h"

#include "tests/support/device_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* talo = "HKEY_CURRENT_USER\\Software\\TALO";

// The first lines of the monitor's log: one voice line, opened.
const std::string opened_voice_line = "TelephoneLine: device id = 0\n"
                                      "TelephoneLine: version = 131074\n"
                                      "TelephoneLine: caps = 4\n"
                                      "TelephoneLine: line open = 0\n";

// What one ring of a new call from 5551234 logs.
const std::string new_call_from_5551234 = "LineCallbackFunc \n" // the new call
                                          "LineCallbackFunc \n"
                                          "LINE_CALLSTATE \n"
                                          "LINECALLSTATE_OFFERING\n"
                                          "LineCallbackFunc \n"
                                          "LINE_CALLSTATE = 32768 \n"
                                          "LINE_CALLSTATE 1\n"
                                          "LINE_CALLSTATE size = 16 \n"
                                          "LINE_CALLSTATE id = 5551234 \n"
                                          "LineCallbackFunc \n"
                                          "LINE_LINEDEVSTATE \n"
                                          "LINEDEVSTATE_RINGING \n"
                                          "LINEDEVSTATE_RINGING1 \n";

// Runs ce-device; its first output line, or nothing when it failed.
std::optional<std::string> ce_device(const std::vector<std::string>& args) {
    test::SpawnedProcess tool(fs::path(HP_BIN_DIR) / "ce-device", args);
    auto line = tool.read_line(30s);
    return tool.wait(30s) == 0 ? line : std::nullopt;
}

struct WindowSearch {
    pid_t process;
    std::u16string class_name;
    HWND found = nullptr;
};

BOOL match_window(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<WindowSearch*>(lparam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char16_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (process == static_cast<DWORD>(search->process) && name == search->class_name) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND window_of(const test::SpawnedProcess& program, const std::u16string& class_name) {
    WindowSearch search{program.pid(), class_name};
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class LineMonitorProcess : public testing::Test {
protected:
    void switch_log(bool on) { ASSERT_TRUE(reg_set_dword(talo, u"Log", on ? 1 : 0)); }

    std::string log() const { return test::log_text(device, "line_monitor"); }

    // Waits until the monitor's log holds `text`.
    bool log_reaches(const std::string& text) const {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    // The monitor's "state" line once it has handled the events queued so far.
    static std::string state(test::SpawnedProcess& monitor) {
        PostMessageW(window_of(monitor, u"LineMonitor"), WM_APP, 0, 0);
        return monitor.read_line(10s).value_or("");
    }

    // Asks the monitor to close; its "state" and "left" lines.
    static std::pair<std::string, std::string> close(test::SpawnedProcess& monitor) {
        HWND window = window_of(monitor, u"LineMonitor");
        EXPECT_NE(window, nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
        auto state = monitor.read_line(10s);
        auto left = monitor.read_line(10s);
        EXPECT_EQ(monitor.wait(10s), 0);
        return {state.value_or(""), left.value_or("")};
    }

    test::ScratchDevice device;
    test::ScopedEnv lines{"CE_LINES", std::nullopt};
};

TEST_F(LineMonitorProcess, RingAnswerBusyAndHangUpAreLoggedAndFollowed) {
    switch_log(true);
    test::SpawnedProcess monitor(test::test_program("line_monitor"), {});
    ASSERT_EQ(monitor.read_line(10s), "ready 1");

    // The line's call handle, its ring count and the calls the program holds follow each step.
    EXPECT_EQ(state(monitor), "state 0 0 0");
    EXPECT_EQ(ce_device({"ring", "5551234"}), "ring: 1 line(s) in 1 program(s)");
    EXPECT_EQ(monitor.read_line(10s), "caller 5551234 call 1");
    EXPECT_EQ(state(monitor), "state 1 1 1");
    EXPECT_EQ(ce_device({"ring", "5551234"}), "ring: 1 line(s) in 1 program(s)");
    EXPECT_EQ(state(monitor), "state 1 2 1");
    EXPECT_EQ(ce_device({"answer"}), "answer: 1 line(s) in 1 program(s)");
    EXPECT_EQ(ce_device({"answer"}), "answer: 0 line(s) in 0 program(s)"); // answered already
    EXPECT_EQ(state(monitor), "state 1 2 1");
    EXPECT_EQ(ce_device({"busy"}), "busy: 1 line(s) in 1 program(s)");
    EXPECT_EQ(state(monitor), "state 1 2 1");
    EXPECT_EQ(ce_device({"hangup"}), "hangup: 1 line(s) in 1 program(s)");
    EXPECT_EQ(state(monitor), "state 0 0 0"); // over, and its handle given back

    const auto [closing, left] = close(monitor);
    EXPECT_EQ(closing, "state 0 0 0");
    EXPECT_EQ(left, "left 0 0 0");
    EXPECT_EQ(log(), opened_voice_line + new_call_from_5551234 +
                         "LineCallbackFunc \n"
                         "LINE_LINEDEVSTATE \n"
                         "LINEDEVSTATE_RINGING \n"
                         "LINEDEVSTATE_RINGING2 \n"
                         "LineCallbackFunc \n"
                         "LINE_CALLSTATE \n"
                         "LINECALLSTATE_CONNECTED\n"
                         "LineCallbackFunc \n"
                         "LINE_CALLSTATE \n"
                         "LLINECALLSTATE_BUSY\n"
                         "LineCallbackFunc \n"
                         "LINE_CALLSTATE \n"
                         "LINECALLSTATE_DISCONNECTED\n");
    struct stat info {};
    ASSERT_EQ(::stat(device.host("Temp/line_monitor.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // caller numbers stay the user's own
}

TEST_F(LineMonitorProcess, EveryProgramWithAVoiceLineHearsTheCall) {
    test::ScopedEnv two_lines("CE_LINES", "voice,data");
    switch_log(true);
    test::SpawnedProcess first(test::test_program("line_monitor"), {});
    ASSERT_EQ(first.read_line(10s), "ready 2");
    test::SpawnedProcess second(test::test_program("line_monitor"), {});
    ASSERT_EQ(second.read_line(10s), "ready 2");

    // The data line is kept closed: only the voice line of each program takes the call.
    EXPECT_EQ(ce_device({"ring", "+49 (30) 123-45"}), "ring: 2 line(s) in 2 program(s)");
    EXPECT_EQ(first.read_line(10s), "caller +49 (30) 123-45 call 1");
    EXPECT_EQ(second.read_line(10s), "caller +49 (30) 123-45 call 1");
    EXPECT_EQ(close(first).first, "state 1 1 1");
    EXPECT_EQ(close(second).second, "left 0 0 0"); // closing the line freed its call
    EXPECT_TRUE(log().starts_with(opened_voice_line + "TelephoneLine: device id = 1\n"
                                                      "TelephoneLine: version = 131074\n"
                                                      "TelephoneLine: caps = 16\n"
                                                      "LineCallbackFunc \n"))
        << log();
}

TEST_F(LineMonitorProcess, CallerNumbersStayOutOfTheLogWhileItIsOff) {
    switch_log(false);
    test::SpawnedProcess monitor(test::test_program("line_monitor"), {});
    ASSERT_EQ(monitor.read_line(10s), "ready 1");
    EXPECT_EQ(ce_device({"ring", "5551234"}), "ring: 1 line(s) in 1 program(s)");
    EXPECT_EQ(monitor.read_line(10s), "caller 5551234 call 1");
    close(monitor);
    std::string number_as_utf16;
    for (char digit : std::string("5551234")) {
        number_as_utf16 += {digit, '\0'};
    }
    for (const auto& entry : fs::recursive_directory_iterator(device.root())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        EXPECT_EQ(bytes.find(number_as_utf16), std::string::npos) << entry.path();
    }
    EXPECT_FALSE(fs::exists(device.host("Temp/line_monitor.txt")));
}

TEST_F(LineMonitorProcess, ForgedRecordsReachNoCallbackAndHarmNothing) {
    switch_log(true);
    test::SpawnedProcess monitor(test::test_program("line_monitor"), {});
    ASSERT_EQ(monitor.read_line(10s), "ready 1");
    HWND events = window_of(monitor, ce::line_events_window_class);
    ASSERT_NE(events, nullptr);

    auto record = [](ce::LineEventKind kind, const std::u16string& number) {
        return ce::encode_line_event({kind, number});
    };
    const std::vector<std::byte> ring = record(ce::LineEventKind::ring, u"5551234");
    auto with_u32 = [&](std::size_t at, std::uint32_t value) {
        auto bytes = ring;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct Forged {
        const char* what;
        ULONG_PTR tag;
        std::vector<std::byte> bytes;
    };
    const Forged forged[] = {
        {"another tag", ce::line_event_tag + 1, ring},
        {"empty", ce::line_event_tag, {}},
        {"cut short in the header", ce::line_event_tag, {ring.begin(), ring.begin() + 7}},
        {"cut short in the number", ce::line_event_tag, {ring.begin(), ring.end() - 1}},
        {"longer than it says", ce::line_event_tag,
         [&] {
             auto bytes = ring;
             bytes.resize(bytes.size() + 2);
             return bytes;
         }()},
        {"wrong magic", ce::line_event_tag, with_u32(0, 0x12345678)},
        {"unknown event", ce::line_event_tag, with_u32(4, 9)},
        {"number far longer than the record", ce::line_event_tag, with_u32(8, 0x7FFFFFFF)},
        {"number too long", ce::line_event_tag,
         record(ce::LineEventKind::ring, std::u16string(33, u'1'))},
        {"letters in the number", ce::line_event_tag, record(ce::LineEventKind::ring, u"55x")},
        {"a line break in the number", ce::line_event_tag,
         record(ce::LineEventKind::ring, u"555\n1234")},
        {"ring without number", ce::line_event_tag, record(ce::LineEventKind::ring, u"")},
        {"answer with a number", ce::line_event_tag, record(ce::LineEventKind::answer, u"1")},
    };
    for (const auto& entry : forged) {
        std::vector<std::byte> bytes = entry.bytes;
        COPYDATASTRUCT data{entry.tag, static_cast<DWORD>(bytes.size()),
                            bytes.empty() ? nullptr : bytes.data()};
        EXPECT_EQ(SendMessageW(events, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0)
            << entry.what;
    }
    // A plain message with a forged pointer in lParam never reaches the procedure as copy data.
    PostMessageW(events, WM_COPYDATA, 0, 0x1234);

    // Still alive, and a well-formed record is the first the callback hears of.
    EXPECT_EQ(ce_device({"ring", "5551234"}), "ring: 1 line(s) in 1 program(s)");
    EXPECT_EQ(monitor.read_line(10s), "caller 5551234 call 1");
    EXPECT_TRUE(log_reaches("LINEDEVSTATE_RINGING1 \n"));
    EXPECT_EQ(log(), opened_voice_line + new_call_from_5551234);
    close(monitor);
}

} // namespace
