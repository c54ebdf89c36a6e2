/*
 * Checks how the current process ends itself and which handles TerminateProcess refuses. The
 * ending calls run in forked children, so the test program survives and can inspect the exit code,
 * the error output and a marker file.
 */
#include "ce/kernel/event.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A file that an exit handler of the ending process would create.
std::string exit_marker;

// A file is used because a child's changes to memory would be lost to the parent.
void mark_exit() {
    const int fd = ::open(exit_marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

class CurrentProcess : public testing::Test {
protected:
    void SetUp() override {
        // The ending statements run in a child forked right there, which sees these paths.
        GTEST_FLAG_SET(death_test_style, "fast");
        // The path is set before the fork so that the child inherits it; the pid keeps test
        // programs running at once apart.
        exit_marker = (std::filesystem::temp_directory_path() /
                       ("hp-exit-marker-" + std::to_string(::getpid())))
                          .string();
        // A leftover file would look like a handler that ran.
        std::filesystem::remove(exit_marker);
    }
    void TearDown() override { std::filesystem::remove(exit_marker); }
};

TEST_F(CurrentProcess, TerminateEndsAtOnceWithTheCode) {
    // The pattern "^$" demands empty error output, so "returned" must not appear.
    EXPECT_EXIT(
        {
            std::atexit(mark_exit);
            TerminateProcess(GetCurrentProcess(), 7);
            std::fputs("returned", stderr);
        },
        testing::ExitedWithCode(7), "^$");
    EXPECT_FALSE(std::filesystem::exists(exit_marker)) << "an exit handler ran";
}

TEST_F(CurrentProcess, ExitProcessWritesBufferedOutputButRunsNoExitHandler) {
    // Full buffering keeps the text in memory, so it can only reach the parent if ExitProcess
    // flushes it. The buffer is static because the stream uses it until the process ends.
    EXPECT_EXIT(
        {
            std::atexit(mark_exit);
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
            std::fputs("last words", stderr);
            ExitProcess(3);
        },
        testing::ExitedWithCode(3), "last words");
    EXPECT_FALSE(std::filesystem::exists(exit_marker)) << "an exit handler ran";
}

TEST_F(CurrentProcess, IdAndHandlesThatAreNoProcess) {
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // If one of these were taken for the current process, the call would end the test program
    // itself.
    for (HANDLE handle : {event, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(TerminateProcess(handle, 1));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    CloseHandle(event);
}

} // namespace
