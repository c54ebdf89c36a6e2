#include "ce/kernel/helper_thread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>

namespace {

struct Seen {
    int processor = -1;
    cpu_set_t allowed{};
};

// Runs a helper that waits until it is let go, then reports where it runs and may run.
Seen run_kept_off(std::optional<int>& left_out) {
    std::atomic<bool> go{false};
    Seen seen;
    std::thread helper([&] {
        while (!go.load()) {
            std::this_thread::yield();
        }
        seen.processor = ::sched_getcpu();
        ::sched_getaffinity(0, sizeof seen.allowed, &seen.allowed);
    });
    left_out = ce::keep_off_callers_processor(helper);
    go = true;
    helper.join();
    return seen;
}

TEST(HelperThread, RunsOffTheCallersProcessorAndStaysWhereItIsWhenThereIsNoOther) {
    cpu_set_t process{};
    ASSERT_EQ(::sched_getaffinity(0, sizeof process, &process), 0);
    if (CPU_COUNT(&process) >= 2) {
        std::optional<int> left_out;
        const Seen seen = run_kept_off(left_out);
        ASSERT_TRUE(left_out.has_value());
        EXPECT_FALSE(CPU_ISSET(*left_out, &seen.allowed));
        EXPECT_NE(seen.processor, *left_out);
        EXPECT_EQ(CPU_COUNT(&seen.allowed), CPU_COUNT(&process) - 1);
    }
    // A thread of a process bound to one processor is left as it is.
    cpu_set_t one{};
    CPU_SET(::sched_getcpu(), &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    std::optional<int> left_out;
    const Seen seen = run_kept_off(left_out);
    ::sched_setaffinity(0, sizeof process, &process);
    EXPECT_FALSE(left_out.has_value());
    EXPECT_TRUE(CPU_EQUAL(&seen.allowed, &one));
}

} // namespace
