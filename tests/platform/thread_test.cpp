#include "platform/thread.h"

#include "ce/com/com.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/threads.h"
#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Tells when it runs, then polls the stop flag as workers do.
class PollingWorker : public Thread {
public:
    Event running{false};
    std::atomic<DWORD> ran_on{0};
    std::atomic<HRESULT> com_result{S_OK};
    std::atomic<int> runs{0};

protected:
    void run() override {
        ran_on = GetCurrentThreadId();
        // The thread was joined to COM as multithreaded before run.
        com_result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ++runs;
        running.set();
        while (!stop_requested()) {
            Sleep(1);
        }
    }
};

TEST(WorkerThread, RunsUntilAskedToStopAndCanRunAgainAfterJoin) {
    const std::size_t handles_before = ce::open_handle_count();
    PollingWorker worker;
    worker.join(); // nothing started: returns at once

    ASSERT_TRUE(worker.start());
    worker.running.wait();
    EXPECT_FALSE(worker.start()) << "started twice without a join";
    EXPECT_NE(worker.ran_on.load(), GetCurrentThreadId());
    EXPECT_EQ(worker.com_result.load(), RPC_E_CHANGED_MODE);
    EXPECT_FALSE(worker.stop_requested());
    worker.request_stop();
    worker.join();

    // A new start clears the stop flag, so the second run polls until asked again.
    ASSERT_TRUE(worker.start());
    worker.running.wait();
    EXPECT_FALSE(worker.stop_requested());
    worker.request_stop();
    worker.join();
    EXPECT_EQ(worker.runs.load(), 2);
    EXPECT_EQ(ce::open_handle_count(), handles_before + 1); // the worker's own event
}

} // namespace
