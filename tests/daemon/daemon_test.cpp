// Lullwatch as it runs on the device: the daemon, the shell stand-in it starts (shell_recorder,
// installed as Hearthpane.exe beside it) and the device tools, each a process of its own. The
// stand-in reports on the daemon's standard output, which it inherits.
#include "ce/device/device_root.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"
#include "ce/kernel/power_policy.h"
#include "ce/locale/utf8.h"
#include "ce/registry/registry.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "platform/queue_message.h"

#include "tests/support/device_log.h"
#include "tests/support/device_programs.h"
#include "tests/support/eventually.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <mqueue.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path built_device = fs::path(HP_BIN_DIR).parent_path() / "device";

fs::path ce_device() {
    return fs::path(HP_BIN_DIR) / "ce-device";
}

struct FoundWindows {
    std::u16string window_class;
    std::vector<HWND> windows;
};

BOOL collect_class(HWND window, LPARAM lparam) {
    auto* found = reinterpret_cast<FoundWindows*>(lparam);
    char16_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (found->window_class.empty() || found->window_class == name) {
        found->windows.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> windows_of_class(const std::u16string& window_class) {
    FoundWindows found{window_class, {}};
    EnumWindows(collect_class, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// How many descriptors of the process are pidfds, that is process handles it holds.
int pidfd_count(pid_t pid) {
    int count = 0;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code link_error;
        if (fs::read_symlink(entry.path(), link_error).string() == "anon_inode:[pidfd]") {
            ++count;
        }
    }
    return count;
}

using test::eventually;

class DaemonTest : public ::testing::Test {
protected:
    DaemonTest() {
        const auto programs = device.host("Program Files/Hearthpane");
        fs::copy_file(built_device / "Program Files/Hearthpane/Lullwatch.exe",
                      programs / "Lullwatch.exe");
        fs::copy_file(test::test_program("shell_recorder"), programs / "Hearthpane.exe");
        fs::copy_file(built_device / "Windows/standin.exe", device.host("Windows/standin.exe"));
        HKEY key = nullptr;
        const DWORD on = 1;
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\TALO", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr);
        RegSetValueExW(key, u"Log", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
        RegCloseKey(key);
        // Programs whose daemon has ended become children of this process, not of init.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }

    ~DaemonTest() override {
        // The stand-ins outlive the daemon that started them: this process is their reaper (see
        // the constructor), ends every program of the scratch device and reaps them all.
        daemon.reset();
        test::end_device_programs(device.root());
    }

    fs::path lullwatch() const { return device.host("Program Files/Hearthpane/Lullwatch.exe"); }

    std::string log() const { return test::log_text(device, "Lullwatch.exe"); }

    bool wait_for_log(const std::string& piece) const {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (log().find(piece) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    // Waits until the daemon's gesture hook serves the journal: it is set after the daemon holds
    // the lock queue, and pen input before it reaches no hook.
    bool wait_for_hook() const {
        const auto runtime = ce::runtime_dir();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!runtime || !fs::exists(*runtime / "journal")) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    // Starts the daemon and waits until it holds the lock queue.
    void start_daemon() {
        daemon = std::make_unique<test::SpawnedProcess>(lullwatch(), std::vector<std::string>{});
        ASSERT_TRUE(wait_for_log("WinMain 1\n")) << log();
    }

    // Another start of the daemon program, run to its end.
    int run_lullwatch(const std::vector<std::string>& args) const {
        test::SpawnedProcess start(lullwatch(), args);
        return start.wait(20s);
    }

    int run_tool(const std::vector<std::string>& args) const {
        test::SpawnedProcess tool(ce_device(), args);
        return tool.wait(20s);
    }

    std::optional<std::string> next_report() { return daemon->read_line(20s); }

    // The shell stand-in's window, once it has made one.
    HWND shell_window() const {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            auto windows = windows_of_class(u"TessaroClass_Hearthpane");
            if (!windows.empty() || std::chrono::steady_clock::now() > deadline) {
                return windows.empty() ? nullptr : windows.front();
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    // Makes the shell stand-in write a code to the daemon's queue.
    void shell_writes(int code) {
        HWND window = shell_window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(PostMessageW(window, WM_APP, static_cast<WPARAM>(code), 0));
        EXPECT_EQ(next_report(), "wrote " + std::to_string(code));
    }

    test::ScratchDevice device;
    test::ScopedEnv screen{"CE_SCREEN", "480x640@192"};
    std::unique_ptr<test::SpawnedProcess> daemon;
};

TEST_F(DaemonTest, PowerBroadcastsLockTheShellAndTheShellsCodesSwitchTheLockedState) {
    start_daemon();
    // Not locked: a suspend is ignored, the unattended state starts the shell with "lock".
    ASSERT_EQ(run_tool({"power", "suspend"}), 0);
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    EXPECT_EQ(next_report(), "start lock");
    EXPECT_EQ(ce::unattended_mode_requested(), true);

    shell_writes(MESSAGE_RUNLOCKDONE);
    EXPECT_TRUE(eventually([] { return ce::unattended_mode_requested() == false; }));
    // Locked: the unattended state is ignored, a suspend hands "lockup" to the running shell.
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    ASSERT_EQ(run_tool({"power", "suspend"}), 0);
    EXPECT_EQ(next_report(), "received lockup");

    shell_writes(MESSAGE_RUNLOCKEXIT);
    ASSERT_EQ(run_tool({"power", "suspend"}), 0);
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    EXPECT_EQ(next_report(), "received lock");
}

TEST_F(DaemonTest, LaterStartsOpenTheShellAndKillEndsTheDaemon) {
    start_daemon();
    EXPECT_EQ(run_lullwatch({}), 0);
    EXPECT_EQ(next_report(), "start runsplash");
    ASSERT_NE(shell_window(), nullptr);
    EXPECT_EQ(run_lullwatch({}), 0);
    EXPECT_EQ(next_report(), "received runsplash");
    shell_writes(MESSAGE_RUNLOCKDONE);
    EXPECT_EQ(run_lullwatch({}), 0);
    EXPECT_EQ(next_report(), "received lockoff");

    EXPECT_EQ(run_lullwatch({"kill"}), 0);
    EXPECT_EQ(daemon->wait(20s), 0);
    EXPECT_NE(log().find("MESSAGE_EXIT\n"), std::string::npos);

    // With no daemon, "kill" does nothing: the next daemon runs and takes the next start.
    PostMessageW(shell_window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(run_lullwatch({"kill"}), 0);
    start_daemon();
    EXPECT_EQ(run_lullwatch({}), 0);
    EXPECT_EQ(next_report(), "start runsplash");
}

TEST_F(DaemonTest, SimultaneousStartsLeaveExactlyOneDaemonInEveryRound) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<test::SpawnedProcess>> starts;
        for (int i = 0; i < 8; ++i) {
            starts.push_back(
                std::make_unique<test::SpawnedProcess>(lullwatch(), std::vector<std::string>{}));
        }
        // Ended, and left for the wait below to reap.
        auto ended = [&] {
            int count = 0;
            for (auto& start : starts) {
                siginfo_t info{};
                count += ::waitid(P_PID, static_cast<id_t>(start->pid()), &info,
                                  WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                 info.si_pid == start->pid()
                             ? 1
                             : 0;
            }
            return count;
        };
        // All but the daemon end by themselves.
        EXPECT_TRUE(eventually([&] { return ended() == 7; })) << ended() << " starts ended";
        // "kill" ends the one daemon; no second one is left to read the queue.
        EXPECT_EQ(run_lullwatch({"kill"}), 0);
        EXPECT_TRUE(eventually([&] { return ended() == 8; })) << ended() << " starts ended";
        EXPECT_EQ(run_tool({"queue", "write", "TALO/Hearthpane", "17"}), 1) << "a reader is left";
        for (auto& start : starts) {
            EXPECT_EQ(start->wait(20s), 0);
        }
    }
}

TEST_F(DaemonTest, AStartThatFindsTheDaemonBehindNeverBecomesASecondOne) {
    start_daemon();
    // The daemon reads nothing while it is stopped: the queue fills up.
    ASSERT_EQ(::kill(daemon->pid(), SIGSTOP), 0);
    std::vector<std::string> ten = {"queue", "write", "TALO/Hearthpane"};
    ten.insert(ten.end(), 10, "17");
    ASSERT_EQ(run_tool(ten), 0);
    // The start gives up (before, it became a second reader and ran on).
    EXPECT_EQ(run_lullwatch({}), 0);

    // Going on, the daemon takes what waited; its "kill" leaves no reader behind.
    ASSERT_EQ(::kill(daemon->pid(), SIGCONT), 0);
    EXPECT_EQ(run_lullwatch({"kill"}), 0);
    EXPECT_EQ(daemon->wait(20s), 0);
    EXPECT_EQ(run_tool({"queue", "write", "TALO/Hearthpane", "17"}), 1) << "a reader is left";
}

TEST_F(DaemonTest, TerminationSignalsEndTheDaemonAsKillDoes) {
    const auto host_name = ce::msg_queue_host_name(u"TALO/Hearthpane");
    ASSERT_TRUE(host_name);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        start_daemon();
        ASSERT_EQ(::kill(daemon->pid(), signal), 0);
        EXPECT_EQ(daemon->wait(20s), 0);
        EXPECT_TRUE(wait_for_log("MESSAGE_EXIT\n")) << log();
        // Its host queue is gone with it.
        const mqd_t left = ::mq_open(host_name->c_str(), O_RDONLY);
        EXPECT_LT(left, 0) << "the host queue is left behind";
        if (left >= 0) {
            ::mq_close(left);
            ::mq_unlink(host_name->c_str());
        }
        EXPECT_EQ(run_tool({"queue", "write", "TALO/Hearthpane", "17"}), 1);
        // The next daemon's "WinMain 1" is then its own.
        fs::remove(device.host("Temp/Lullwatch.exe.txt"));
    }
}

TEST_F(DaemonTest, TheEndOfTheStartedShellClearsTheLockAndItsHandles) {
    start_daemon();
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    EXPECT_EQ(next_report(), "start lock");
    HWND window = shell_window();
    ASSERT_NE(window, nullptr);
    DWORD shell_pid = 0;
    ASSERT_NE(GetWindowThreadProcessId(window, &shell_pid), 0u);
    shell_writes(MESSAGE_RUNLOCKDONE);
    ASSERT_TRUE(wait_for_log("MESSAGE_RUNLOCKDONE\n"));
    // The daemon waits on the shell through one process handle.
    EXPECT_EQ(pidfd_count(daemon->pid()), 1);

    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0)) << GetLastError();
    ASSERT_TRUE(wait_for_log("PROCESS EXIT\n")) << log();
    // Reaped, and its handles closed.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(shell_pid)));
    EXPECT_TRUE(eventually([&] { return pidfd_count(daemon->pid()) == 0; }));
    EXPECT_TRUE(eventually([] { return ce::unattended_mode_requested() == true; }));

    // No longer locked: the unattended state starts the shell again.
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    EXPECT_EQ(next_report(), "start lock");
}

TEST_F(DaemonTest, ALockCodeFromAnotherUsersProcessIsNotTaken) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a process as another user";
    }
    start_daemon();
    auto runtime = ce::runtime_dir();
    ASSERT_TRUE(runtime);
    // The other user's own runtime folder for this root, if it makes one, goes with the test.
    std::string foreign_name = runtime->filename().string();
    foreign_name.replace(0, foreign_name.find('-', 3), "hp-65534");
    struct RemovedAfterwards {
        fs::path path;
        ~RemovedAfterwards() {
            std::error_code error;
            fs::remove_all(path, error);
        }
    } foreign_folder{runtime->parent_path() / foreign_name};
    // It writes MESSAGE_RUNLOCKDONE through the device's queue, then tries the host queue itself.
    const auto host_name = ce::msg_queue_host_name(u"TALO/Hearthpane");
    ASSERT_TRUE(host_name);
    test::SpawnedProcess foreign(test::test_program("queue_foreign_writer"),
                                 {"65534", "TALO/Hearthpane", *host_name});
    EXPECT_NE(foreign.read_line(20s), "written");
    EXPECT_NE(foreign.read_line(20s), "opened");
    EXPECT_EQ(foreign.wait(20s), 0);
    // Still not locked: the unattended state starts the shell.
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    EXPECT_EQ(next_report(), "start lock");
    EXPECT_EQ(log().find("MESSAGE_RUNLOCKDONE"), std::string::npos);
}

TEST_F(DaemonTest, StrokesOnTheScreenBringTheShellUpOrCloseTheTaskInFront) {
    start_daemon();
    ASSERT_TRUE(wait_for_hook());
    // No window in front: the strokes go straight to the daemon's hook.
    ASSERT_EQ(run_tool({"stroke", "50", "300", "400", "300"}), 0);
    ASSERT_TRUE(wait_for_log("WM_LBUTTONUP 400 300\n"));
    EXPECT_NE(log().find("Coeff no"), std::string::npos);
    ASSERT_EQ(run_tool({"stroke", "90", "412", "240", "300", "390", "412"}), 0);
    EXPECT_EQ(next_report(), "start run");
    const std::string text = log();
    std::size_t runtouch_lines = 0;
    for (auto at = text.find("MESSAGE_RUNTOUCH\n"); at != std::string::npos;
         at = text.find("MESSAGE_RUNTOUCH\n", at + 1)) {
        ++runtouch_lines;
    }
    EXPECT_EQ(runtouch_lines, 2u) << text;
    // Had the swipe counted, the shell would now receive "run" before the next word.
    ASSERT_NE(shell_window(), nullptr);
    EXPECT_EQ(run_lullwatch({}), 0);
    EXPECT_EQ(next_report(), "received runsplash");

    // A stand-in program in front receives the stroke and passes it on to the hook.
    test::SpawnedProcess notes(device.host("Windows/standin.exe"),
                               {"--class", "Notes", "--title", "Notes"});
    ASSERT_EQ(notes.read_line(20s), "ready");
    ASSERT_EQ(
        run_tool({"stroke", "300", "100", "200", "400", "100", "250", "200", "100", "350", "450"}),
        0);
    EXPECT_EQ(notes.read_line(20s), "close");
    EXPECT_EQ(notes.wait(20s), 0);
}

} // namespace
