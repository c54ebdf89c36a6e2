#include "skin_ui/app/stopwatch.h"

#include "ce/locale/time.h"

#include <gtest/gtest.h>

namespace {

class StopwatchTest : public testing::Test {
protected:
    void SetUp() override { ce::set_test_tick_count(5'000); }
    void TearDown() override { ce::use_real_tick_count(); }
};

TEST_F(StopwatchTest, ElapsedCountsFromTheStart) {
    Stopwatch watch;
    EXPECT_EQ(watch.elapsed(), 0.0);
    ce::advance_test_tick_count(1'000);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 1.0);
    ce::advance_test_tick_count(250);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 1.25);
    watch.start();
    EXPECT_EQ(watch.elapsed(), 0.0);
}

TEST_F(StopwatchTest, RestartReturnsTheNewStart) {
    Stopwatch watch;
    ce::advance_test_tick_count(700);
    EXPECT_EQ(watch.restart(), 5'700.0);
    ce::advance_test_tick_count(20);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.02);
}

TEST_F(StopwatchTest, ElapsedRestartCountsOnlySinceTheLastCall) {
    Stopwatch watch;
    ce::advance_test_tick_count(1'500);
    EXPECT_DOUBLE_EQ(watch.elapsed_restart(), 1.5);
    ce::advance_test_tick_count(40);
    EXPECT_DOUBLE_EQ(watch.elapsed_restart(), 0.04);
    EXPECT_EQ(watch.elapsed_restart(), 0.0);
}

TEST_F(StopwatchTest, MeasuresAcrossTheWrapOfTheTickCount) {
    ce::set_test_tick_count(0xFFFF'FF00);
    Stopwatch watch;
    ce::advance_test_tick_count(0x200);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.512);
    EXPECT_DOUBLE_EQ(watch.elapsed_restart(), 0.512);
    ce::advance_test_tick_count(8);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.008);
}

} // namespace
