/*
 * Feeds pointer events with chosen positions and millisecond times to a VelocityTracker and checks
 * the velocity, hold time and last delta that come out. A press through on_pointer starts a
 * stroke, add_sample carries the moves, and an unpressed on_pointer ends it. The expected velocity
 * is the oldest kept sample minus the newest, times 1000, divided by the span between them in
 * integers, so many cases turn on which sample is the oldest one left.
 */
#include "skin_ui/motion/velocity_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// With pressed left false the event is a release when it goes to on_pointer, yet a plain move when
// it goes to add_sample, which does not end the stroke.
PointerEvent pen(int x, int y, std::uint32_t time, bool pressed = false) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.time = time;
    event.pressed = pressed;
    return event;
}

struct Stroke {
    const char* what;
    std::vector<PointerEvent> moves; // after a press at (100, 100) at time 1000
    double velocity_x;
    double velocity_y;
    // No tick runs in the table, so this is 0 while the stroke is inside the slop and -1 once it
    // has left.
    double hold_time;
    Point last_delta;
};

class VelocityStrokes : public testing::TestWithParam<Stroke> {};

TEST_P(VelocityStrokes, GiveVelocityHoldAndDelta) {
    const Stroke& stroke = GetParam();
    VelocityTracker tracker;
    tracker.on_pointer(pen(100, 100, 1000, true));
    for (const PointerEvent& move : stroke.moves) {
        tracker.add_sample(move);
    }
    EXPECT_EQ(tracker.velocity_x, stroke.velocity_x);
    EXPECT_EQ(tracker.velocity_y, stroke.velocity_y);
    EXPECT_EQ(tracker.hold_time, stroke.hold_time);
    EXPECT_EQ(tracker.last_delta(), stroke.last_delta);
}

// In the first case both axes are 9 off at once, about 12.7 on the diagonal, and the pen has still
// not left, so the slop is tested per axis. The truncation case gives 100 * 1000 / 70 = 1428 and 3
// * 1000 / 70 = 42. In the wrap case the unsigned difference 0x50 - 0xFFFFFFF0 is 96 ms, and (120
// - 180) * 1000 / 96 = -625.
INSTANTIATE_TEST_SUITE_P(
    Table, VelocityStrokes,
    testing::Values(
        Stroke{"moves inside the slop are ignored",
               {pen(109, 91, 1100), pen(91, 109, 1300)},
               0.0,
               0.0,
               0.0,
               {0, 0}},
        Stroke{"ten pixels leave the slop", {pen(110, 100, 1100)}, -100.0, 0.0, -1.0, {10, 0}},
        Stroke{"after leaving, small moves count",
               {pen(100, 120, 1100), pen(101, 121, 1200)},
               -5.0,
               -105.0,
               -1.0,
               {1, 1}},
        Stroke{"a span under 50 ms is no velocity",
               {pen(150, 100, 1020), pen(200, 100, 1049)},
               0.0,
               0.0,
               -1.0,
               {50, 0}},
        Stroke{"toward smaller coordinates is positive, truncated toward zero",
               {pen(0, 97, 1070)},
               1428.0,
               42.0,
               -1.0,
               {-100, -3}},
        Stroke{"a span of exactly 250 ms keeps the press",
               {pen(100, 150, 1100), pen(100, 200, 1250)},
               0.0,
               -400.0,
               -1.0,
               {0, 50}},
        Stroke{"samples older than 250 ms are dropped",
               {pen(100, 150, 1100), pen(100, 200, 1251), pen(100, 300, 1451)},
               0.0,
               -500.0,
               -1.0,
               {0, 100}},
        Stroke{"time stamps across the wrap",
               {pen(100, 120, 0xFFFFFFF0u), pen(100, 180, 0x00000050u)},
               0.0,
               -625.0,
               -1.0,
               {0, 60}}),
    [](const testing::TestParamInfo<Stroke>& info) { return "case" + std::to_string(info.index); });

TEST(VelocityTracker, TheTwentySixthSampleDropsTheOldest) {
    VelocityTracker tracker;
    tracker.on_pointer(pen(0, 0, 1000, true));
    // 25 moves 2 ms apart make 26 samples with the press; the press must go, so the span is
    // measured from the first move, 48 ms back: under 50 ms.
    for (int i = 1; i <= 25; ++i) {
        tracker.add_sample(pen(10 * i, 0, 1000 + 2 * i));
    }
    // Had the press been kept, the span would be exactly 50 ms and the velocity -5000, so zero
    // shows that it went.
    EXPECT_EQ(tracker.velocity_x, 0.0);
    // One more, 2 ms later: the oldest is now the second move at 1004, 48 ms before; still 0.
    tracker.add_sample(pen(260, 0, 1052));
    EXPECT_EQ(tracker.velocity_x, 0.0);
    // Another, 60 ms later, drops the second move: the span runs from the third (x 30 at 1006).
    tracker.add_sample(pen(400, 0, 1112));
    // The division is done in integers before the cast to match the truncated result: -370000 /
    // 106 gives -3490.
    EXPECT_EQ(tracker.velocity_x, static_cast<double>((30 - 400) * 1000 / 106));
}

TEST(VelocityTracker, HoldTimeRunsOnlyWhileHeldInsideTheSlop) {
    VelocityTracker tracker;
    EXPECT_EQ(tracker.hold_time, -1.0);
    tracker.tick(0.5);
    EXPECT_EQ(tracker.hold_time, -1.0);

    tracker.on_pointer(pen(50, 50, 0, true));
    tracker.tick(0.25);
    tracker.add_sample(pen(55, 45, 10));
    tracker.tick(0.25);
    EXPECT_EQ(tracker.hold_time, 0.5);

    tracker.on_pointer(pen(55, 45, 20));
    EXPECT_FALSE(tracker.pressed);
    tracker.tick(1.0);
    // Release freezes the value instead of resetting it, so it can still be read afterwards.
    EXPECT_EQ(tracker.hold_time, 0.5);

    tracker.on_pointer(pen(50, 50, 100, true));
    tracker.add_sample(pen(80, 50, 110));
    tracker.tick(1.0);
    // Moving 30 pixels sets -1, and the tick after that must not count up from it.
    EXPECT_EQ(tracker.hold_time, -1.0);
}

TEST(VelocityTracker, ReleaseIsTheLastSample) {
    VelocityTracker tracker;
    tracker.on_pointer(pen(300, 300, 0, true));
    tracker.add_sample(pen(300, 250, 50));
    tracker.on_pointer(pen(300, 100, 100));
    EXPECT_FALSE(tracker.pressed);
    // The release counts as the newest sample: (300 - 100) * 1000 / 100. Without it the move at 50
    // ms would give 1000.
    EXPECT_EQ(tracker.velocity_y, 2000.0);
    EXPECT_EQ(tracker.last_sample(), (Point{300, 100}));
    EXPECT_EQ(tracker.last_delta(), (Point{0, -150}));
}

TEST(VelocityTracker, ReleaseWithoutPositionIsNoSample) {
    VelocityTracker tracker;
    tracker.on_pointer(pen(300, 300, 0, true));
    tracker.add_sample(pen(300, 250, 100));
    PointerEvent lost = pen(0, 0, 120);
    lost.no_position = true;
    tracker.on_pointer(lost);
    EXPECT_FALSE(tracker.pressed);
    // Velocity stays at (300 - 250) * 1000 / 100; taking (0, 0) at 120 ms as a sample would give
    // 2500.
    EXPECT_EQ(tracker.velocity_y, 500.0);
    EXPECT_EQ(tracker.last_sample(), (Point{300, 250}));
}

TEST(VelocityTracker, NoSamplesGiveZeroPoints) {
    VelocityTracker tracker;
    EXPECT_EQ(tracker.last_sample(), (Point{0, 0}));
    EXPECT_EQ(tracker.last_delta(), (Point{0, 0}));
    tracker.on_pointer(pen(7, 8, 0, true));
    EXPECT_EQ(tracker.last_sample(), (Point{7, 8}));
    // A delta needs two samples, so a lone press gives zero rather than its own position.
    EXPECT_EQ(tracker.last_delta(), (Point{0, 0}));
}

} // namespace
