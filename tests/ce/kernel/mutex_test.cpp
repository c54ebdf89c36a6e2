/*
 * Checks mutex ownership against other threads, other programs and the owner itself. Each test
 * sets up a ScratchDevice before it creates a mutex or spawns mutex_user. The spawned program
 * reports on its standard line, while threads of this process go through a helper that joins
 * before it returns, so each step sees a settled state.
 */
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/mutex.h"

#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The optional stays empty if no line came, and then equals none of the expected strings.
std::optional<std::string> try_in_other_program(const std::string& name) {
    test::SpawnedProcess program(test::test_program("mutex_user"), {name, "try"});
    auto line = program.read_line(10s);
    program.wait(30s);
    return line;
}

// Ownership belongs to the thread, so a mutex gained here must be released here too, before the
// thread ends. The join makes `result` ready to read.
DWORD wait_on_other_thread(HANDLE mutex, DWORD milliseconds) {
    DWORD result = 0;
    std::thread([&] {
        result = WaitForSingleObject(mutex, milliseconds);
        if (result == WAIT_OBJECT_0) {
            ReleaseMutex(mutex);
        }
    }).join();
    return result;
}

TEST(Mutex, NamedMutexIsSharedByTheDevicesPrograms) {
    test::ScratchDevice device;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"TessaroClass_Hearthpane");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);

    // 258 is WAIT_TIMEOUT, since this thread holds the mutex; the other name is new and free,
    // hence "exists 0 wait 0".
    EXPECT_EQ(try_in_other_program("TessaroClass_Hearthpane"), "exists 1 wait 258");
    EXPECT_EQ(try_in_other_program("TessaroClass_Other"), "exists 0 wait 0");

    // Opened again in this process: the same mutex.
    HANDLE again = CreateMutexW(nullptr, FALSE, u"TessaroClass_Hearthpane");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The owning thread could take the mutex again through either handle, so only another thread
    // can show that it is held.
    EXPECT_EQ(wait_on_other_thread(again, 0), WAIT_TIMEOUT);

    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(try_in_other_program("TessaroClass_Hearthpane"), "exists 1 wait 0");
    CloseHandle(again);
    CloseHandle(mutex);
}

TEST(Mutex, TheDeathOfItsHolderFreesANamedMutex) {
    test::ScratchDevice device;
    test::SpawnedProcess holder(test::test_program("mutex_user"), {"Held", "hold"});
    // Waiting for this line makes sure the other program owns the mutex before it is opened here.
    ASSERT_EQ(holder.read_line(10s), "held");
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Held");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 50), WAIT_TIMEOUT);
    holder.kill();
    EXPECT_EQ(WaitForSingleObject(mutex, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(Mutex, OwnershipIsPerThreadAndRecursive) {
    test::ScratchDevice device;
    // A null name makes an unnamed mutex; both kinds must behave alike.
    for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u"Recursive\\Name"}) {
        HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // owned twice now
        EXPECT_EQ(wait_on_other_thread(mutex, 20), WAIT_TIMEOUT);
        EXPECT_TRUE(ReleaseMutex(mutex));
        // Two acquisitions need two releases: after the first, one is left and others still time
        // out.
        EXPECT_EQ(wait_on_other_thread(mutex, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_FALSE(ReleaseMutex(mutex));
        EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
        EXPECT_EQ(wait_on_other_thread(mutex, 0), WAIT_OBJECT_0);
        // Another thread's release of a mutex it does not own fails.
        ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        // Starts as TRUE, so the check below passes only if the call really returned FALSE.
        BOOL released = TRUE;
        std::thread([&] { released = ReleaseMutex(mutex); }).join();
        EXPECT_FALSE(released);
        EXPECT_TRUE(ReleaseMutex(mutex));
        CloseHandle(mutex);
    }
}

} // namespace
