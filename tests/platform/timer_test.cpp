/*
 * Drives Timer and CActiveScheduler through a test clock and checks when and in what order
 * callbacks come. A Timer is started with a delay in seconds; the scheduler's window gets a
 * WM_TIMER message, and the timers due by then call the Recorder, which notes sender and tick.
 * Both the clock and the message are needed: moving the clock alone runs nothing. The last test
 * leaves the clock real and lets the window timer do the work.
 */
#include "platform/timer.h"

#include "ce/locale/time.h"
#include "ce/user/messages.h"
#include "platform/active_scheduler.h"
#include "platform/callback.h"
#include "tests/support/runs_through.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Firing {
    void* sender;
    DWORD tick;
    bool operator==(const Firing&) const = default;
};

class Recorder : public Callback {
public:
    std::vector<Firing> firings;
    std::function<void(void*)> then;

    void invoke(void* sender, void*) override {
        // Recorded before then runs, so a callback that counts the firings finds its own among
        // them.
        firings.push_back({sender, GetTickCount()});
        if (then) {
            then(sender);
        }
    }
};

constexpr DWORD start_tick = 1'000'000;

class Timers : public testing::Test {
protected:
    Timers() { ce::set_test_tick_count(start_tick); }
    ~Timers() override { ce::use_real_tick_count(); }

    void pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    // Moves the test clock to start_tick + ms and lets the scheduler's window timer come (window
    // timers run on the real clock, so its message is posted here).
    void at(DWORD ms) {
        ce::set_test_tick_count(start_tick + ms);
        window_timer_fires();
    }
    void window_timer_fires() {
        // 1 is the identifier of the scheduler's window timer, the one KillTimer is asked about
        // below.
        PostMessageW(scheduler.window(), WM_TIMER, 1, 0);
        pump();
    }

    test::ScratchDevice device;
    CActiveScheduler scheduler{nullptr, u"TessaroClass_Test"};
    Recorder recorder;
};

TEST_F(Timers, TimerDueAtOnceRunsFromTheMessageLoopNotInsideStart) {
    test::expect_runs_through(device, [&] {
        Timer timer(recorder);
        timer.start(0.0);
        // A callback from within start would reach a caller that has not finished its own work; it
        // has to wait for the message loop.
        EXPECT_TRUE(recorder.firings.empty());
        pump();
        EXPECT_EQ(recorder.firings, (std::vector<Firing>{{&timer, start_tick}}));
    });
}

TEST_F(Timers, DelaysRoundToTheNearestMillisecond) {
    test::expect_runs_through(device, [&] {
        struct Case {
            double seconds;
            DWORD due_after_ms;
        };
        // Seconds become milliseconds with rounding: 0.0015 is 1.5 ms and fires at 2, 0.0004 fires
        // at once, and a negative delay counts as none.
        for (const Case& c : {Case{0.0004, 0}, Case{0.0006, 1}, Case{0.0015, 2}, Case{-3.0, 0}}) {
            SCOPED_TRACE(c.seconds);
            ce::set_test_tick_count(start_tick);
            recorder.firings.clear();
            Timer timer(recorder);
            timer.start(c.seconds);
            // At 0 there is no earlier moment to test, and 0 - 1 would wrap in a DWORD.
            if (c.due_after_ms > 0) {
                at(c.due_after_ms - 1);
                EXPECT_TRUE(recorder.firings.empty());
            }
            at(c.due_after_ms);
            EXPECT_EQ(recorder.firings,
                      (std::vector<Firing>{{&timer, start_tick + c.due_after_ms}}));
        }
    });
}

TEST_F(Timers, TimersFireInDueOrder) {
    test::expect_runs_through(device, [&] {
        Timer ten(recorder);
        Timer five(recorder);
        Timer seven(recorder);
        ten.start(10.0);
        five.start(5.0);
        seven.start(7.0);
        at(4999);
        EXPECT_TRUE(recorder.firings.empty());
        at(5000);
        at(6999);
        at(7000);
        at(9999);
        at(10000);
        EXPECT_EQ(recorder.firings, (std::vector<Firing>{{&five, start_tick + 5000},
                                                         {&seven, start_tick + 7000},
                                                         {&ten, start_tick + 10000}}));
    });
}

TEST_F(Timers, StartingAgainRestartsTheTimer) {
    test::expect_runs_through(device, [&] {
        Timer timer(recorder);
        timer.start(1.0);
        at(500);
        timer.start(5.0);
        // The first start was due at 1000, so silence at 1500 shows that it is gone; the new one
        // is due at 500 + 5000.
        at(1500);
        at(5499);
        EXPECT_TRUE(recorder.firings.empty());
        at(5500);
        // A timer fires once per start, so nothing more comes.
        at(20000);
        EXPECT_EQ(recorder.firings, (std::vector<Firing>{{&timer, start_tick + 5500}}));
    });
}

TEST_F(Timers, CancelledOrDestroyedTimersNeverCallBack) {
    test::expect_runs_through(device, [&] {
        Timer cancelled(recorder);
        auto destroyed = std::make_unique<Timer>(recorder);
        cancelled.start(2.0);
        destroyed->start(0.0); // due already, not yet run
        cancelled.cancel();
        destroyed.reset();
        at(3000);
        EXPECT_TRUE(recorder.firings.empty());
    });
}

TEST_F(Timers, CallbackMayStopAnotherDueTimerOrRestartItsOwn) {
    test::expect_runs_through(device, [&] {
        Timer periodic(recorder);
        auto other = std::make_unique<Timer>(recorder);
        recorder.then = [&](void* sender) {
            if (sender == &periodic) {
                other.reset();
                periodic.start(10.0);
            }
        };
        periodic.start(10.0);
        // Due at the same tick as periodic but started after it, so periodic runs first and
        // destroys other before its turn. A list of due timers kept across the callback would
        // still name it.
        other->start(10.0);
        at(10000);
        at(20000);
        EXPECT_EQ(recorder.firings, (std::vector<Firing>{{&periodic, start_tick + 10000},
                                                         {&periodic, start_tick + 20000}}));
    });
}

TEST_F(Timers, DueTimesSurviveTheTickCounterWrapping) {
    test::expect_runs_through(device, [&] {
        ce::set_test_tick_count(0xFFFFFC18); // 1 s before the wrap
        Timer timer(recorder);
        timer.start(2.0);
        // The due tick is 1000: of the 2000 ms, 1000 lead up to the wrap and 1000 follow. A plain
        // comparison of ticks would have fired at once, as 1000 is less than 0xFFFFFC18.
        ce::set_test_tick_count(999);
        window_timer_fires();
        EXPECT_TRUE(recorder.firings.empty());
        ce::set_test_tick_count(1000);
        window_timer_fires();
        EXPECT_EQ(recorder.firings, (std::vector<Firing>{{&timer, 1000}}));
    });
}

TEST_F(Timers, TimerDueMoreThanTheLongestWindowTimerAheadKeepsTheWindowTimerArmed) {
    test::expect_runs_through(device, [&] {
        Timer timer(recorder);
        timer.start(3 * 3600.0);
        // The window timer must stay armed, or nothing would ever look at the timer again.
        EXPECT_TRUE(KillTimer(scheduler.window(), 1));
        // KillTimer succeeds only when the timer was armed, and stops it. The message posted here
        // makes the scheduler arm it again, as the second KillTimer shows: the delay is 10,800,000
        // ms and 10,000,000 have passed.
        at(10'000'000);
        EXPECT_TRUE(recorder.firings.empty());
        EXPECT_TRUE(KillTimer(scheduler.window(), 1));
        at(3 * 3600 * 1000);
        EXPECT_EQ(recorder.firings, (std::vector<Firing>{{&timer, start_tick + 3 * 3600 * 1000}}));
        // With no timer left the window timer must be off.
        EXPECT_FALSE(KillTimer(scheduler.window(), 1));
    });
}

TEST_F(Timers, HugeDelaysAreClampedInsteadOfOverflowing) {
    test::expect_runs_through(device, [&] {
        Timer timer(recorder);
        // 1e12 seconds are 1e15 ms, far beyond 32 bits; unclamped, the delay could turn into a
        // short one.
        timer.start(1e12);
        at(0);
        at(24u * 24 * 3600 * 1000); // 24 days
        EXPECT_TRUE(recorder.firings.empty());
        at(0x7FFFFFFF); // the longest delay a signed tick difference holds
        EXPECT_EQ(recorder.firings.size(), 1u);
    });
}

// On the real clock, with the window timer itself driving the timers.
TEST(TimersOnTheRealClock, WindowTimerDrivesTimersInDueOrder) {
    test::ScratchDevice device;
    test::expect_runs_through(device, [&] {
        CActiveScheduler scheduler(nullptr, u"TessaroClass_Test");
        Recorder recorder;
        Timer late(recorder);
        Timer early(recorder);
        Timer middle(recorder);
        // Ends the loop after the third firing: the quit message makes GetMessageW return 0.
        recorder.then = [&](void*) {
            if (recorder.firings.size() == 3) {
                PostQuitMessage(0);
            }
        };
        late.start(0.09);
        early.start(0.03);
        middle.start(0.06);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
        ASSERT_EQ(recorder.firings.size(), 3u);
        // Only the order is checked; real ticks vary from run to run.
        EXPECT_EQ(recorder.firings[0].sender, &early);
        EXPECT_EQ(recorder.firings[1].sender, &middle);
        EXPECT_EQ(recorder.firings[2].sender, &late);
    });
}

} // namespace
