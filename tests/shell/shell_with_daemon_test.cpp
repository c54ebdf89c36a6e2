// Lullwatch and Hearthpane side by side, started as scripts/run starts them: the daemon hands
// its words to the running shell on power changes, later starts and strokes, and follows the
// lock state the shell writes to it.
#include "ce/kernel/power_policy.h"
#include "tests/shell/shell_device.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace shell_test;

class ShellWithDaemon : public ShellDevice {
protected:
    // Both programs, each a process of its own, until the shell's window is up.
    void start_device() {
        daemon = &start(program("Lullwatch.exe"), {});
        ASSERT_TRUE(wait_for_log("WinMain 1\n", 1, "Lullwatch.exe")) << log("Lullwatch.exe");
        shell = &start_shell("run");
        ASSERT_TRUE(wait_for_log("WinMain 4\n")) << log();
        window = shell_window();
        ASSERT_NE(window, nullptr);
    }

    // Waits until the daemon's gesture hook serves the journal.
    bool wait_for_hook() const {
        return eventually([] {
            const auto runtime = ce::runtime_dir();
            return runtime && fs::exists(*runtime / "journal");
        });
    }

    std::string daemon_log() const { return log("Lullwatch.exe"); }

    test::SpawnedProcess* daemon = nullptr;
    test::SpawnedProcess* shell = nullptr;
    HWND window = nullptr;
};

TEST_F(ShellWithDaemon, PowerLocksTheShellAndTheDaemonFollowsTheShellsLock) {
    start_device();
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    ASSERT_TRUE(wait_for_log("on_other_instance_started1:lock\n")) << log();
    ASSERT_TRUE(wait_for_log("lock value=true\n")) << log();
    // The shell wrote 16: the daemon is locked and leaves unattended mode.
    ASSERT_TRUE(wait_for_log("MESSAGE_RUNLOCKDONE\n", 1, "Lullwatch.exe")) << daemon_log();
    EXPECT_TRUE(eventually([] { return ce::unattended_mode_requested() == false; }));

    // Locked, the daemon lets the unattended state pass, and a later start of the daemon
    // releases the lock.
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    test::SpawnedProcess again(program("Lullwatch.exe"), {});
    EXPECT_EQ(again.wait(20s), 0);
    ASSERT_TRUE(wait_for_log("on_other_instance_started1:lockoff\n")) << log();
    ASSERT_TRUE(wait_for_log("lock value=false\n")) << log();
    ASSERT_TRUE(wait_for_log("queue write\nwrite_message begin 17\n")) << log();
    EXPECT_EQ(count(log(), "on_other_instance_started1:lock\n"), 1u) << log();
    // The shell wrote 17: no longer locked, the next unattended state locks again.
    ASSERT_TRUE(wait_for_log("MESSAGE_RUNLOCKEXIT\n", 1, "Lullwatch.exe")) << daemon_log();
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    ASSERT_TRUE(wait_for_log("on_other_instance_started1:lock\n", 2)) << log();
    EXPECT_TRUE(wait_for_log("MESSAGE_RUNLOCKDONE\n", 2, "Lullwatch.exe")) << daemon_log();
}

TEST_F(ShellWithDaemon, AShellStartedByTheDaemonWithARefusedWordSaysSoAndEnds) {
    start_device();
    ASSERT_EQ(run_tool({"power", "unattended"}), 0);
    ASSERT_TRUE(wait_for_log("MESSAGE_RUNLOCKDONE\n", 1, "Lullwatch.exe")) << daemon_log();
    // The shell goes while locked; the daemon, which did not start it, stays locked and starts
    // the shell with "lockoff" at its next start.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(shell->wait(20s), 0);
    test::SpawnedProcess again(program("Lullwatch.exe"), {});
    EXPECT_EQ(again.wait(20s), 0);
    // The started shell shares the daemon's error output.
    std::optional<std::string> line;
    do {
        line = daemon->read_line(20s);
    } while (line && *line != "MessageBox \"Hearthpane\": Please run links");
    EXPECT_TRUE(line.has_value());
    // It ends, and the daemon, waiting on it, is no longer locked.
    ASSERT_TRUE(wait_for_log("PROCESS EXIT\n", 1, "Lullwatch.exe")) << daemon_log();
    EXPECT_NE(daemon_log().find("MESSAGE_RUN lock CreateProcess\n"), std::string::npos);
    EXPECT_TRUE(windows_of_class(shell_class).empty());
}

TEST_F(ShellWithDaemon, TheArcStrokeBringsTheShellToTheFront) {
    start_device();
    ASSERT_TRUE(wait_for_hook());
    test::SpawnedProcess& notes =
        start(device.host("Windows/standin.exe"), {"--class", "Notes", "--title", "Notes"});
    ASSERT_EQ(notes.read_line(20s), "ready");
    ASSERT_TRUE(eventually([&] { return GetForegroundWindow() != window; }));

    ASSERT_EQ(run_tool({"stroke", "90", "412", "240", "300", "390", "412"}), 0);
    ASSERT_TRUE(wait_for_log("on_other_instance_started1:run\n")) << log() << daemon_log();
    EXPECT_TRUE(eventually([&] { return GetForegroundWindow() == window; }));
    // The stand-in was only covered, not closed.
    EXPECT_FALSE(windows_of_class(u"Notes").empty());
}

} // namespace
