#include "ce/kernel/critical_section.h"
#include "ce/kernel/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSections, ExcludeOtherThreadsAndLetTheOwnerReenter) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    long counter = 0; // deliberately plain: only the section protects it
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i) {
                EnterCriticalSection(&section);
                EnterCriticalSection(&section);
                ++counter;
                LeaveCriticalSection(&section);
                LeaveCriticalSection(&section);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 4 * 50000);
    DeleteCriticalSection(&section);
}

TEST(CriticalSections, HeldUntilTheOwnerLeftAsOftenAsItEntered) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);

    std::atomic<bool> entered{false};
    std::thread other([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // A thread that does not own the section cannot leave it for the owner.
    std::thread([&] { LeaveCriticalSection(&section); }).join();
    LeaveCriticalSection(&section);
    Sleep(50);
    EXPECT_FALSE(entered) << "entered while the owner still held the section once";

    LeaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&section);
}

} // namespace
