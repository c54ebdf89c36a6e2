/*
 * Follows threads from CreateThread to their end, checking what their handles report on the way.
 * The tests share one routine that blocks on an event, so the test decides when a thread may
 * finish: it sets the event, then waits on the handle or, where that is closed, polls a flag. The
 * Job lives on the test's stack and must outlast the routine's use of it.
 */
#include "ce/kernel/event.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"
#include "ce/kernel/threads.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A routine that reports its thread, waits for `go` and returns `result`.
struct Job {
    // Must be set before the thread is created, since the routine reads it without further
    // locking.
    HANDLE go = nullptr;
    DWORD result = 0;
    std::atomic<DWORD> ran_on{0};
    std::atomic<bool> woke{false};
};

DWORD run_job(LPVOID parameter) {
    auto& job = *static_cast<Job*>(parameter);
    job.ran_on = GetCurrentThreadId();
    WaitForSingleObject(job.go, INFINITE);
    // Once it has woken the job may be gone (its test does not wait for a closed thread).
    const DWORD result = job.result;
    // The last access to `job`: a test that sees this flag may return and destroy it, so the
    // result was copied out beforehand.
    job.woke = true;
    return result;
}

TEST(ThreadHandles, SignalWhenTheRoutineEndsAndKeepItsResult) {
    Job job;
    // TRUE makes the event manual-reset and FALSE leaves it unsignalled, so the routine blocks
    // until SetEvent.
    job.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    job.result = 42;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, run_job, &job, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());

    // The timeout and STILL_ACTIVE both show a routine that has not returned yet.
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    SetEvent(job.go);
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(job.ran_on.load(), id);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // An ended thread stays signalled for every later wait.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);

    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(CloseHandle(job.go));
}

TEST(ThreadHandles, ThreadOutlivesItsClosedHandle) {
    // Counted before the event and thread exist, so the equal count at the end shows that both are
    // gone.
    const std::size_t handles_before = ce::open_handle_count();
    Job job;
    job.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, run_job, &job, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(CloseHandle(thread));

    DWORD code = 0;
    SetLastError(ERROR_SUCCESS);
    // The closed handle is refused even though its thread is still running.
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    SetEvent(job.go);
    // No handle is left to wait on, so this polls for up to 1000 * 10 ms, ten seconds.
    for (int i = 0; i < 1000 && !job.woke; ++i) {
        Sleep(10);
    }
    EXPECT_TRUE(job.woke);
    CloseHandle(job.go);
    EXPECT_EQ(ce::open_handle_count(), handles_before);
}

TEST(ThreadHandles, WaitForAnyReportsTheThreadThatEnded) {
    Job blocked;
    blocked.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Job quick;
    // This event starts signalled, so the second thread can end without help while the first stays
    // blocked.
    quick.go = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE threads[] = {CreateThread(nullptr, 0, run_job, &blocked, 0, nullptr),
                        CreateThread(nullptr, 0, run_job, &quick, 0, nullptr)};
    ASSERT_NE(threads[0], nullptr);
    ASSERT_NE(threads[1], nullptr);

    // With FALSE any one object is enough, and the result carries its index: the second thread
    // gives WAIT_OBJECT_0 + 1.
    EXPECT_EQ(WaitForMultipleObjects(2, threads, FALSE, 10000), WAIT_OBJECT_0 + 1);

    // The first thread must finish before `blocked` goes out of scope and its event is closed.
    SetEvent(blocked.go);
    EXPECT_EQ(WaitForSingleObject(threads[0], 10000), WAIT_OBJECT_0);
    for (HANDLE handle : {threads[0], threads[1], blocked.go, quick.go}) {
        CloseHandle(handle);
    }
}

TEST(ThreadHandles, RefuseWhatCannotBeStarted) {
    Job job;
    struct Case {
        LPTHREAD_START_ROUTINE start;
        DWORD flags;
        DWORD error;
    };
    for (const Case& c : {Case{nullptr, 0, ERROR_INVALID_PARAMETER},
                          Case{run_job, CREATE_SUSPENDED, ERROR_NOT_SUPPORTED}}) {
        // Cleared each time, so that the error checked comes from this call and not from the
        // previous case.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateThread(nullptr, 0, c.start, &job, c.flags, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    DWORD code = 0;
    // A valid handle of another kind must be refused just like a closed one.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(GetExitCodeThread(event, &code)); // not a thread
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
}

} // namespace
