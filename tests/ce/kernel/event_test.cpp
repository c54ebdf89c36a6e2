/*
 * Exercises event objects through creation, setting, resetting, waiting and closing, first on one
 * thread and then between threads. A wait with time-out 0 serves as the probe of an event's state,
 * but on an auto-reset event a successful probe also takes the signal. The order of the checks
 * therefore matters, and adding a probe can change what the next one sees.
 */
#include "ce/kernel/event.h"
#include "ce/kernel/kernel_object.h"
#include "ce/kernel/last_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(EventObjects, ManualResetStaysSetAutoResetPassesOneWait) {
    for (bool manual : {false, true}) {
        for (bool initial : {false, true}) {
            SCOPED_TRACE(testing::Message() << "manual=" << manual << " initial=" << initial);
            HANDLE event = CreateEventW(nullptr, manual, initial, nullptr);
            ASSERT_NE(event, nullptr);
            // Afterwards an initially set manual event is still set and an auto-reset one is not;
            // the set that follows brings both to the same state.
            EXPECT_EQ(WaitForSingleObject(event, 0), initial ? WAIT_OBJECT_0 : WAIT_TIMEOUT);

            ASSERT_TRUE(EventModify(event, EVENT_SET));
            EXPECT_TRUE(SetEvent(event)); // setting a set event changes nothing
            EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
            // Two sets leave just one signal: the wait above took it from an auto-reset event, so
            // this one times out.
            EXPECT_EQ(WaitForSingleObject(event, 0), manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT);

            ASSERT_TRUE(SetEvent(event));
            ASSERT_TRUE(EventModify(event, EVENT_RESET));
            EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
            EXPECT_TRUE(ResetEvent(event));
            EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
            CloseHandle(event);
        }
    }
}

TEST(EventObjects, SetWakesAThreadBlockedInAWait) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<DWORD> result{WAIT_FAILED};
    // It does not matter whether the set comes before or after the wait begins, because the signal
    // stays until a wait takes it.
    std::thread waiter([&] { result = WaitForSingleObject(event, INFINITE); });
    SetEvent(event);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    // The wait took the signal of the auto-reset event.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(EventObjects, AutoResetReleasesOneOfTwoWaiters) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> released{0};
    auto wait = [&] {
        // The thread that gets no signal sits out its full two seconds, so the test lasts about
        // that long.
        if (WaitForSingleObject(event, 2000) == WAIT_OBJECT_0) {
            ++released;
        }
    };
    std::thread first(wait);
    std::thread second(wait);
    SetEvent(event);
    first.join();
    second.join();
    EXPECT_EQ(released.load(), 1);
    CloseHandle(event);
}

TEST(EventObjects, TwoThreadsHandingOverInTurnLoseNoSignal) {
    // Answers come at once (often before the waiter has begun to poll) and, now and then, only
    // after it has gone to sleep in its poll: a lost signal hangs the test, a doubled one shows.
    HANDLE ping = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE pong = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    constexpr int rounds = 20000;
    std::atomic<int> answered{0};
    std::thread partner([&] {
        for (int i = 0; i < rounds; ++i) {
            // The time-out turns a lost signal into an early end of the thread, so that the join
            // can return.
            if (WaitForSingleObject(ping, 20000) != WAIT_OBJECT_0) {
                return;
            }
            // Ten of the 20000 rounds answer late: 0, 2000 and so on up to 18000.
            if (i % 2000 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Counted before the signal is given, so that the other side finds the new count as
            // soon as its wait returns.
            ++answered;
            SetEvent(pong);
        }
    });
    int taken = 0;
    for (int i = 0; i < rounds; ++i) {
        SetEvent(ping);
        if (WaitForSingleObject(pong, 20000) != WAIT_OBJECT_0) {
            break;
        }
        ++taken;
        ASSERT_EQ(answered.load(), taken) << "one answer per hand-over";
    }
    partner.join();
    EXPECT_EQ(taken, rounds);
    // Every signal was taken by its wait, so none may be left over on either event.
    EXPECT_EQ(WaitForSingleObject(ping, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(pong, 0), WAIT_TIMEOUT);
    CloseHandle(ping);
    CloseHandle(pong);
}

TEST(EventObjects, WaitForAnyTakesTheSignalledEvent) {
    HANDLE events[3];
    for (HANDLE& event : events) {
        event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(events[2]);
    // The result carries the index of the event that ended the wait, and that event alone is
    // reset: the same wait then times out.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    for (HANDLE event : events) {
        CloseHandle(event);
    }
}

TEST(EventObjects, RefusedOperations) {
    // Manual-reset and unset, so that a refused operation that set it after all would still be
    // visible at the end.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Case {
        HANDLE handle;
        DWORD operation;
        DWORD error;
    };
    for (const Case& c :
         {Case{event, EVENT_PULSE, ERROR_NOT_SUPPORTED}, Case{event, 9, ERROR_INVALID_PARAMETER},
          Case{nullptr, EVENT_SET, ERROR_INVALID_HANDLE},
          Case{INVALID_HANDLE_VALUE, EVENT_RESET, ERROR_INVALID_HANDLE}}) {
        // Cleared each time, so the error checked below comes from this call and not from the case
        // before.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(EventModify(c.handle, c.operation)) << c.operation;
        EXPECT_EQ(GetLastError(), c.error) << c.operation;
    }
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT); // the pulse did not set it
    CloseHandle(event);
    EXPECT_FALSE(SetEvent(event)); // closed
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    SetLastError(ERROR_SUCCESS);
    // An event with a name is refused outright rather than created without one.
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"named"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

} // namespace
