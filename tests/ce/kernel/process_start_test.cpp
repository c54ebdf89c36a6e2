/*
 * Starts a probe program through CreateProcessW and checks the command line it receives, the
 * handles that come back and how the ended program is reaped. The fixture puts the probe on a
 * fresh scratch device for each test; the probe leaves its findings in a file there, which is read
 * only after the program has ended. Whether a program was reaped is judged by its /proc entry,
 * which a zombie would still have.
 */
#include "ce/kernel/process_start.h"

#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A scratch device with the probe program as \Windows\probe.exe.
class ProcessStartTest : public ::testing::Test {
protected:
    // `device` is a member, so it is already built when this body copies into it.
    ProcessStartTest() {
        fs::copy_file(test::test_program("entry_probe"), device.host("Windows/probe.exe"));
    }

    // Gives an empty string if the record is absent, so a probe that never wrote fails the
    // comparison.
    std::string probe_record() const {
        std::ifstream in(device.host("Temp/entry_probe.txt"));
        std::string line;
        std::getline(in, line);
        return line;
    }

    // CreateProcessW takes a writable command line, hence the copy. The path differs in case from
    // the file made by the fixture, so a start succeeds only if case is ignored.
    bool start(const char16_t* command_line, PROCESS_INFORMATION* information) {
        std::u16string words = command_line;
        return CreateProcessW(u"\\windows\\PROBE.exe", words.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, nullptr, information) != FALSE;
    }

    // Serves when no handle is left to wait on. The entry goes away only once the program is
    // reaped, not when it merely ends; the poll gives up after ten seconds.
    static bool gone(DWORD pid) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (fs::exists("/proc/" + std::to_string(pid))) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    test::ScratchDevice device;
};

TEST_F(ProcessStartTest, TheCommandLineArrivesAsTheDeviceHandsItOverAndNothingElseIsInherited) {
    // A descriptor of ours that is not close-on-exec must not reach the program.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    PROCESS_INFORMATION information{};
    ASSERT_TRUE(start(u"two  words", &information));
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 20000), WAIT_OBJECT_0);
    // The thread handle is signalled too once the program has ended, so a zero timeout is enough.
    EXPECT_EQ(WaitForSingleObject(information.hThread, 0), WAIT_OBJECT_0);
    EXPECT_EQ(information.dwThreadId, information.dwProcessId);
    // Both spaces survive, which shows that the line was not split into words and joined again.
    EXPECT_EQ(probe_record(), "[two  words] 0");
    EXPECT_TRUE(CloseHandle(information.hProcess));
    EXPECT_TRUE(CloseHandle(information.hThread));
    ::close(stray);

    // Started from a terminal, the words after the program's name make the same command line.
    test::SpawnedProcess typed(device.host("Windows/probe.exe"), {"two", "words"});
    EXPECT_EQ(typed.wait(20s), 7);
    // "[two words]" is 11 characters long; whatever follows it in the record is not compared here.
    EXPECT_EQ(probe_record().substr(0, 11), "[two words]");
    test::SpawnedProcess bare(device.host("Windows/probe.exe"), {});
    EXPECT_EQ(bare.wait(20s), 7);
    EXPECT_EQ(probe_record().substr(0, 2), "[]");
}

TEST_F(ProcessStartTest, AWaitOverAQueueAndAProcessTellsWhichAndReapsTheProgram) {
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 10, 274, TRUE};
    HANDLE reader = CreateMsgQueue(u"TALO/Hearthpane", &options);
    ASSERT_NE(reader, nullptr);
    // The same options open the write end once the access flag is turned over.
    options.bReadAccess = FALSE;
    HANDLE writer = CreateMsgQueue(u"TALO/Hearthpane", &options);
    ASSERT_NE(writer, nullptr);
    // Taken after the queues are opened, so that only the program's two handles can change the
    // count.
    const std::size_t handles_before = ce::open_handle_count();

    PROCESS_INFORMATION information{};
    ASSERT_TRUE(start(u"linger", &information));
    HANDLE waited[] = {reader, information.hProcess};
    BYTE code = 16;
    ASSERT_TRUE(WriteMsgQueue(writer, &code, 1, 1000, 0));
    // The message is already queued while the program lingers, so index 0 is reported.
    EXPECT_EQ(WaitForMultipleObjects(2, waited, FALSE, 20000), WAIT_OBJECT_0);
    DWORD size = 0;
    DWORD flags = 0;
    // Reading empties the queue; otherwise the next wait would report index 0 again instead of the
    // process.
    ASSERT_TRUE(ReadMsgQueue(reader, &code, 1, &size, 0, &flags));
    EXPECT_EQ(WaitForMultipleObjects(2, waited, FALSE, 20000), WAIT_OBJECT_0 + 1);
    // Seen to end, the program is reaped at once: no zombie is left behind.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(information.dwProcessId)));
    // The ended state is kept after reaping, so a later wait still answers at once.
    EXPECT_EQ(WaitForMultipleObjects(2, waited, FALSE, 0), WAIT_OBJECT_0 + 1);

    CloseHandle(information.hProcess);
    CloseHandle(information.hThread);
    EXPECT_EQ(ce::open_handle_count(), handles_before);
    CloseMsgQueue(writer);
    CloseMsgQueue(reader);
}

TEST_F(ProcessStartTest, AProgramWhoseHandlesAreClosedWhileItRunsIsReapedWhenItEnds) {
    PROCESS_INFORMATION information{};
    ASSERT_TRUE(start(u"linger", &information));
    // Closing the handles neither ends the program nor gives up its reaping. It has to linger long
    // enough for the check after the closes to find it still running.
    const DWORD pid = information.dwProcessId;
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
    ASSERT_TRUE(fs::exists("/proc/" + std::to_string(pid)));
    EXPECT_TRUE(gone(pid));
}

TEST_F(ProcessStartTest, TerminateProcessEndsAStartedProgram) {
    PROCESS_INFORMATION information{};
    ASSERT_TRUE(start(u"linger", &information));
    EXPECT_TRUE(TerminateProcess(information.hProcess, 1));
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 20000), WAIT_OBJECT_0);
    // The wait above has already reaped the program, which is also why a second TerminateProcess
    // fails.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(information.dwProcessId)));
    EXPECT_FALSE(TerminateProcess(information.hProcess, 1));
    CloseHandle(information.hProcess);
    CloseHandle(information.hThread);
}

TEST_F(ProcessStartTest, AStartThatFailsLeavesTheInformationAlone) {
    // Marker values that a failed start must not overwrite.
    PROCESS_INFORMATION information{reinterpret_cast<HANDLE>(1), reinterpret_cast<HANDLE>(2), 3, 4};
    std::u16string words = u"lock";
    EXPECT_FALSE(CreateProcessW(u"\\Program Files\\Hearthpane\\missing.exe", words.data(), nullptr,
                                nullptr, FALSE, 0, nullptr, nullptr, nullptr, &information));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(information.hProcess, reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(information.dwThreadId, 4u);
    // A file that may not be run.
    std::ofstream(device.host("Windows/text.exe")) << "not a program\n";
    EXPECT_FALSE(CreateProcessW(u"\\Windows\\text.exe", words.data(), nullptr, nullptr, FALSE, 0,
                                nullptr, nullptr, nullptr, &information));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Without a program path the call is refused; the command line is not used to find one.
    EXPECT_FALSE(CreateProcessW(nullptr, words.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, &information));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
