/*
 * Opens handles to running programs by pid and checks that naming, waiting and terminating act on
 * the right one. Two sleeping programs run side by side, one from inside the scratch device and
 * one from the host, so that ending the first can be seen to leave the second alone. Pids without
 * a running process must yield no handle.
 */
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/module.h"
#include "ce/kernel/process.h"
#include "ce/kernel/process_handle.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The process handle is passed where a module handle is expected. A returned length of 0 gives an
// empty string, which the test relies on once the process has ended.
std::u16string module_of(HANDLE process) {
    std::array<char16_t, MAX_PATH> path{};
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(process), path.data(), MAX_PATH);
    return std::u16string(path.data(), length);
}

TEST(OpenProcess, AHandleReachesTheProcessItWasOpenedFor) {
    test::ScratchDevice device;
    // A copy inside the device's tree is named by its device path; the host's own /bin/sleep
    // appears under \Program Files\Hearthpane instead.
    fs::copy_file("/bin/sleep", device.host("Windows/sleeper.exe"));
    test::SpawnedProcess inside(device.host("Windows/sleeper.exe"), {"30"});
    test::SpawnedProcess outside("/bin/sleep", {"30"});
    ASSERT_TRUE(inside.started());
    ASSERT_TRUE(outside.started());

    HANDLE handle = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(inside.pid()));
    ASSERT_NE(handle, nullptr);
    HANDLE host = OpenProcess(0, FALSE, static_cast<DWORD>(outside.pid()));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(module_of(handle), u"\\Windows\\sleeper.exe");
    EXPECT_EQ(module_of(host), u"\\Program Files\\Hearthpane\\sleep");

    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(TerminateProcess(handle, 0));
    // The handle must signal before `inside` is asked for its exit status in the next step.
    EXPECT_EQ(WaitForSingleObject(handle, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(inside.wait(10s), -1) << "ended by a signal";
    // Ended and reaped: the handle reaches nothing any more, whoever gets the pid next.
    EXPECT_FALSE(TerminateProcess(handle, 0));
    EXPECT_EQ(module_of(handle), u"");
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(WaitForSingleObject(host, 0), WAIT_TIMEOUT) << "the other process runs on";

    EXPECT_TRUE(CloseHandle(handle));
    EXPECT_TRUE(CloseHandle(host));
}

TEST(OpenProcess, FailsForProcessesThatDoNotRun) {
    pid_t gone = 0;
    {
        test::SpawnedProcess process("/bin/true", {});
        ASSERT_TRUE(process.started());
        // The pid is kept past the block, and the successful wait ensures that its process has
        // ended by then.
        gone = process.pid();
        EXPECT_EQ(process.wait(10s), 0);
    }
    for (DWORD pid : {DWORD{0}, static_cast<DWORD>(gone)}) {
        EXPECT_EQ(OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid), nullptr) << pid;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

} // namespace
