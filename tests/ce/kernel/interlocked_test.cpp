/*
 * Checks the interlocked calls first on one thread, for their results and the wrap at the top of
 * the range, then from four threads at once, for lost updates. Increment and decrement return the
 * new value, exchange and compare-exchange the former one.
 */
#include "ce/kernel/interlocked.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(InterlockedOps, ReturnTheNewOrTheFormerValue) {
    LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, -3), 5);
    EXPECT_EQ(value, -3);
    // The new value comes before the one compared with: 10 is stored only if 7 is found.
    EXPECT_EQ(InterlockedCompareExchange(&value, 10, 7), -3); // no match: unchanged
    EXPECT_EQ(value, -3);
    EXPECT_EQ(InterlockedCompareExchange(&value, 10, -3), -3); // match: replaced
    EXPECT_EQ(value, 10);
    value = 0x7FFFFFFF;
    EXPECT_EQ(InterlockedIncrement(&value),
              static_cast<LONG>(0x80000000)); // wraps as on the device
}

TEST(InterlockedOps, CountExactlyUnderContention) {
    LONG counter = 0;
    LONG reached_zero = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100000; ++i) {
                InterlockedIncrement(&counter);
                InterlockedIncrement(&counter);
                if (InterlockedDecrement(&counter) == 0) {
                    InterlockedIncrement(&reached_zero); // impossible: one always stays counted
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Each round adds two and takes one, so every thread leaves exactly 100000 behind.
    EXPECT_EQ(counter, 4 * 100000);
    EXPECT_EQ(reached_zero, 0);
}

} // namespace
