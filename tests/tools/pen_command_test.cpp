/*
 * Sends pen input and screen rotations through the device tool, run as a separate process, and
 * checks what arrives. Pen events are observed at two points: a journal hook in this process,
 * which appends to a shared list, and the lines printed by a helper program that owns the front
 * window. Each pen test runs the tool first and then takes the list with journal_until, which also
 * empties it for the next step. The rotation test needs no hook and reads orientation and screen
 * size directly.
 */
#include "ce/display/display_orientation.h"
#include "ce/gdi/device_caps.h"
#include "ce/gdi/window_dc.h"
#include "ce/journal/journal_hook.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Returns the tool's exit code, or -1 if it did not start or took over 20 seconds. The tests
// expect 0 for accepted words and 2 for refused ones.
int run(const std::vector<std::string>& args) {
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", args);
    return tool.wait(20s);
}

struct Recorded {
    UINT message;
    int x;
    int y;
    HWND window;
};

// Guards the list below: journal_until only sleeps between looks and pumps no messages, so the
// hook adds its entries from another thread.
std::mutex recorded_mutex;
std::vector<Recorded> recorded;

LRESULT record(int, WPARAM, LPARAM lparam) {
    const auto* event = reinterpret_cast<const EVENTMSG*>(lparam);
    std::lock_guard lock(recorded_mutex);
    // Each coordinate is a 16-bit half of paramL and must be read as signed: -4 travels as 65532
    // and would otherwise stay that.
    recorded.push_back({event->message, static_cast<std::int16_t>(LOWORD(event->paramL)),
                        static_cast<std::int16_t>(HIWORD(event->paramL)), event->hwnd});
    return 0;
}

// The journal as it stands once `last` has come (or after ten seconds).
std::vector<Recorded> journal_until(UINT last) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        {
            std::lock_guard lock(recorded_mutex);
            // Only the newest entry is compared, so a `last` followed by another event is not
            // noticed until the deadline. On timeout whatever came is returned, and the callers'
            // checks on it fail.
            if ((!recorded.empty() && recorded.back().message == last) ||
                std::chrono::steady_clock::now() > deadline) {
                auto result = recorded;
                recorded.clear();
                return result;
            }
        }
        // The lock is released before sleeping, so the hook can add entries meanwhile.
        std::this_thread::sleep_for(5ms);
    }
}

class PenCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running without a hook.
        ASSERT_NE(QASetWindowsJournalHook(WH_JOURNALRECORD, record, nullptr), nullptr);
    }
    void TearDown() override { QAUnhookWindowsJournalHook(WH_JOURNALRECORD); }

    test::ScratchDevice device;
};

TEST_F(PenCommandTest, AStrokeWithNoWindowInFrontReachesTheHookWholeAndInOrder) {
    ASSERT_EQ(run({"stroke", "10", "20", "50", "20", "50", "-4"}), 0);
    const auto events = journal_until(WM_LBUTTONUP);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(events.front().x, 10);
    EXPECT_EQ(events.front().y, 20);
    EXPECT_EQ(events.back().x, 50);
    EXPECT_EQ(events.back().y, -4);
    bool corner_reached = false;
    // The first and last events are the press and the release, so the loop covers just the moves
    // between. Steps of at most 8 pixels per axis show that the path is filled in, and the point
    // (50, 20) shows that the corner is not cut.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].message, static_cast<UINT>(WM_MOUSEMOVE));
        EXPECT_LE(std::abs(events[i].x - events[i - 1].x), 8);
        EXPECT_LE(std::abs(events[i].y - events[i - 1].y), 8);
        corner_reached = corner_reached || (events[i].x == 50 && events[i].y == 20);
        EXPECT_EQ(events[i].window, nullptr);
    }
    EXPECT_TRUE(corner_reached);
    // The last move already lies on the end point, and the release repeats that position.
    EXPECT_EQ(events[events.size() - 2].x, 50);
    EXPECT_EQ(events[events.size() - 2].y, -4);
}

TEST_F(PenCommandTest, ATapGoesToTheWindowInFrontWhoseProgramPassesItToTheHook) {
    test::SpawnedProcess window_program(test::test_program("pen_window"), {});
    ASSERT_EQ(window_program.read_line(20s), "ready");
    ASSERT_EQ(run({"tap", "40", "50"}), 0);
    // The program prints raw message numbers: 513 is WM_LBUTTONDOWN, 514 is WM_LBUTTONUP and,
    // further down, 512 is WM_MOUSEMOVE.
    EXPECT_EQ(window_program.read_line(20s), "pen 513 40 50");
    EXPECT_EQ(window_program.read_line(20s), "pen 514 40 50");
    const auto events = journal_until(WM_LBUTTONUP);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    // The event names the front window here, whereas events that went to the journal directly
    // carry a null window.
    EXPECT_EQ(events[0].window, GetForegroundWindow());
    EXPECT_NE(events[0].window, nullptr);
    EXPECT_EQ(events[1].x, 40);
    EXPECT_EQ(events[1].y, 50);

    ASSERT_EQ(run({"pen", "move", "41", "52"}), 0);
    EXPECT_EQ(window_program.read_line(20s), "pen 512 41 52");
    EXPECT_EQ(journal_until(WM_MOUSEMOVE).size(), 1u);
    window_program.kill();
}

TEST_F(PenCommandTest, AStoppedProgramInFrontHoldsNoInputBack) {
    test::SpawnedProcess window_program(test::test_program("pen_window"), {});
    ASSERT_EQ(window_program.read_line(20s), "ready");
    ASSERT_NE(GetForegroundWindow(), nullptr);
    // The stopped program keeps its window in front but cannot take input. Should a check fail
    // before SIGCONT, the destructor's SIGKILL still ends it, as that works on stopped processes
    // too.
    ASSERT_EQ(::kill(window_program.pid(), SIGSTOP), 0);

    // Eleven events; the tool is given far less time than a wait for the program per event.
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device",
                              {"stroke", "0", "0", "72", "0"});
    EXPECT_EQ(tool.wait(15s), 0);
    const auto events = journal_until(WM_LBUTTONUP);
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events.front().message, static_cast<UINT>(WM_LBUTTONDOWN));
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The press is at 0, nine moves go from 8 to 72, and the release is at 72 again: index 3
        // gives 24, while 9 and 10 both give 72.
        EXPECT_EQ(events[i].x, std::min(72, static_cast<int>(i) * 8)) << i;
        EXPECT_EQ(events[i].window, nullptr) << "the journal had it, not the program";
    }

    // Going on, the program gets none of them late: the hook saw each event once.
    ASSERT_EQ(::kill(window_program.pid(), SIGCONT), 0);
    EXPECT_FALSE(window_program.read_line(500ms).has_value());
    std::lock_guard lock(recorded_mutex);
    EXPECT_TRUE(recorded.empty());
}

TEST_F(PenCommandTest, WordsThatAreNoPenInputAreRefused) {
    EXPECT_EQ(run({"pen", "press", "1", "2"}), 2);
    EXPECT_EQ(run({"pen", "down", "1"}), 2);
    // 70000 does not fit the 16 bits a coordinate has in the message. The strokes below fail for
    // an incomplete second point and for having a single point.
    EXPECT_EQ(run({"tap", "1", "70000"}), 2);
    EXPECT_EQ(run({"stroke", "1", "2", "3"}), 2);
    EXPECT_EQ(run({"stroke", "1", "2"}), 2);
}

TEST(RotateCommand, TurnsTheScreenForRunningPrograms) {
    test::ScratchDevice device;
    test::ScopedEnv screen("CE_SCREEN", "480x640@192");
    EXPECT_EQ(ce::get_display_orientation(), 0);
    // run returns after the tool has ended, so the new orientation can be read at once.
    // Orientations count quarter turns: 90 gives 1 and 270 gives 3. A quarter turn swaps the
    // sides, making 480x640 into 640x480.
    ASSERT_EQ(run({"rotate", "90"}), 0);
    EXPECT_EQ(ce::get_display_orientation(), 1);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 640);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 480);
    ReleaseDC(nullptr, dc);
    ASSERT_EQ(run({"rotate", "270"}), 0);
    EXPECT_EQ(ce::get_display_orientation(), 3);
    EXPECT_EQ(run({"rotate", "45"}), 2);
    // The refused angle must leave the earlier orientation in place.
    EXPECT_EQ(ce::get_display_orientation(), 3);
}

} // namespace
