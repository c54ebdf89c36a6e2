/*
 * Checks conversion between calendar fields, FILETIME counts and local time, and the clocks behind
 * them. FILETIME values are joined into one 64-bit number, counting 100 ns units from 1601, so
 * that tests can compare and subtract them. Local time follows TZ, which the TimeZone guard sets
 * and puts back, and GetTickCount can be switched to a clock the test controls. Both settings hold
 * for the whole process, so tests that use them must not overlap.
 */
#include "ce/kernel/last_error.h"
#include "ce/locale/time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

constexpr std::uint64_t ticks_per_second = 10'000'000;
constexpr std::uint64_t ticks_per_hour = 3600 * ticks_per_second;

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t count_of(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The low half comes first, in the order of the fields of FILETIME.
FILETIME file_time(std::uint64_t count) {
    return {static_cast<DWORD>(count & 0xFFFFFFFF), static_cast<DWORD>(count >> 32)};
}

// The host time zone for one test.
class TimeZone {
public:
    // The old value is copied because setenv may invalidate the pointer from getenv. tzset makes
    // the C library read the new zone.
    explicit TimeZone(const char* zone) {
        if (const char* value = std::getenv("TZ")) {
            saved_ = value;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores TZ exactly, removing it if it was not there before, and calls tzset again so the C
    // library does not keep the test's zone.
    ~TimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty if TZ was not set, which is not the same as TZ set to an empty string.
    std::optional<std::string> saved_;
};

struct DatePoint {
    SYSTEMTIME fields;
    std::uint64_t count;
};

TEST(SystemTime, ConvertsToAndFromFileTimeCounts) {
    // The points are the start of the count, the Unix epoch, the last millisecond of a leap day,
    // and a recent date. A millisecond is 10,000 units, so 999 of them give the final 9,990,000 of
    // the third count.
    const DatePoint points[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116'444'736'000'000'000},
        {{2000, 2, 2, 29, 23, 59, 59, 999}, 125'963'423'999'990'000},
        {{2026, 12, 4, 31, 8, 40, 27, 5}, 134'431'800'270'050'000},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.fields.wYear);
        FILETIME counted{};
        ASSERT_TRUE(SystemTimeToFileTime(&point.fields, &counted));
        EXPECT_EQ(count_of(counted), point.count);

        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&counted, &back));
        EXPECT_EQ(back.wYear, point.fields.wYear);
        EXPECT_EQ(back.wMonth, point.fields.wMonth);
        EXPECT_EQ(back.wDay, point.fields.wDay);
        // The day of the week has to be worked out from the count, which does not store it.
        EXPECT_EQ(back.wDayOfWeek, point.fields.wDayOfWeek);
        EXPECT_EQ(back.wHour, point.fields.wHour);
        EXPECT_EQ(back.wMinute, point.fields.wMinute);
        EXPECT_EQ(back.wSecond, point.fields.wSecond);
        EXPECT_EQ(back.wMilliseconds, point.fields.wMilliseconds);
    }
}

TEST(SystemTime, RejectsFieldsAndCountsOutOfRange) {
    // Year, month, day of the week, day, hour, minute, second, millisecond.
    const SYSTEMTIME invalid[] = {
        {2023, 2, 0, 29, 0, 0, 0, 0}, {1900, 2, 0, 29, 0, 0, 0, 0},   {2024, 13, 0, 1, 0, 0, 0, 0},
        {2024, 4, 0, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0, 0},    {2024, 1, 0, 1, 24, 0, 0, 0},
        {2024, 1, 0, 1, 0, 60, 0, 0}, {2024, 1, 0, 1, 0, 0, 0, 1000}, {1600, 12, 0, 31, 0, 0, 0, 0},
    };
    // The last valid moments around them are accepted.
    for (const SYSTEMTIME valid : {SYSTEMTIME{2024, 2, 0, 29, 23, 59, 59, 999},
                                   SYSTEMTIME{30827, 12, 0, 31, 23, 59, 59, 999}}) {
        // The first date was a Thursday but is passed with day 0, Sunday, so acceptance also shows
        // that the day of the week is not checked.
        FILETIME counted{};
        EXPECT_TRUE(SystemTimeToFileTime(&valid, &counted)) << valid.wYear;
    }
    // 1900 is no leap year, being divisible by 100 but not by 400, and 1600 ends just before the
    // count begins.
    for (const auto& fields : invalid) {
        SCOPED_TRACE(testing::Message()
                     << fields.wYear << "-" << fields.wMonth << "-" << fields.wDay);
        FILETIME counted{7, 7};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&fields, &counted));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // This is 2 to the power of 63, one more than a signed 64-bit number can hold.
    const FILETIME too_large = file_time(0x8000'0000'0000'0000);
    SYSTEMTIME fields{};
    EXPECT_FALSE(FileTimeToSystemTime(&too_large, &fields));
}

TEST(LocalTime, UsesTheZoneOffsetInEffectAtTheMoment) {
    // In this notation the sign is reversed: CET-1 is one hour ahead of UTC. Summer time, two
    // hours ahead, runs from the last Sunday in March to the last Sunday in October.
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const SYSTEMTIME winter_noon{2026, 1, 0, 15, 12, 0, 0, 0};
    const SYSTEMTIME summer_noon{2026, 7, 0, 15, 12, 0, 0, 0};
    for (const auto& [noon, hours] : {std::pair{winter_noon, 1}, std::pair{summer_noon, 2}}) {
        FILETIME utc{};
        ASSERT_TRUE(SystemTimeToFileTime(&noon, &utc));
        FILETIME local{};
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(count_of(local) - count_of(utc), hours * ticks_per_hour);
        FILETIME back{};
        // The way back must use the offset of the converted moment, not today's, or one of the two
        // seasons would be an hour out.
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        EXPECT_EQ(count_of(back), count_of(utc));
    }
}

TEST(LocalTime, ConversionsThatLeaveTheRangeFail) {
    TimeZone zone("XYZ-3");
    const FILETIME start = file_time(0);
    FILETIME out{};
    // With a zone three hours ahead, count 0 becomes 108,000,000,000. Going the other way would
    // give three hours before 1601, which an unsigned count cannot express, so the call below must
    // fail.
    EXPECT_TRUE(FileTimeToLocalFileTime(&start, &out));
    EXPECT_EQ(count_of(out), 3 * ticks_per_hour);
    EXPECT_FALSE(LocalFileTimeToFileTime(&start, &out));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Clock, SystemAndLocalTimeFollowTheHostClock) {
    TimeZone zone("XYZ-3");
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto unix_now = static_cast<std::uint64_t>(std::time(nullptr));
    // 11,644,473,600 is the number of seconds from 1601 to 1970.
    const std::uint64_t expected = (unix_now + 11'644'473'600) * ticks_per_second;
    // The smaller count is taken from the larger because an unsigned difference would wrap. Two
    // seconds are allowed, as std::time drops the fraction and is read a little later.
    EXPECT_LE(count_of(now) > expected ? count_of(now) - expected : expected - count_of(now),
              2 * ticks_per_second);

    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    FILETIME utc_count{};
    FILETIME local_count{};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &utc_count));
    ASSERT_TRUE(SystemTimeToFileTime(&local, &local_count));
    // UTC is read first, so the difference is at least three hours; the upper bound leaves time
    // for the second read.
    const std::uint64_t difference = count_of(local_count) - count_of(utc_count);
    EXPECT_GE(difference, 3 * ticks_per_hour);
    EXPECT_LE(difference, 3 * ticks_per_hour + 2 * ticks_per_second);
}

class TickCount : public testing::Test {
protected:
    // Runs even after a failed assertion, so the test clock does not leak into later tests.
    void TearDown() override { ce::use_real_tick_count(); }
};

TEST_F(TickCount, TestClockIsSetAdvancedAndWraps) {
    ce::set_test_tick_count(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(GetTickCount(), 1000u);
    ce::advance_test_tick_count(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    ce::set_test_tick_count(0xFFFF'FFF0);
    // 0xFFFFFFF0 plus 0x20 is 0x100000010, of which 32 bits keep 0x10.
    ce::advance_test_tick_count(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST_F(TickCount, RealClockIsMonotonicMilliseconds) {
    ce::set_test_tick_count(5);
    ce::use_real_tick_count();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto expected = static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                             static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000);
    const DWORD first = GetTickCount();
    // Unsigned subtraction in 32 bits gives the right distance even if the counter wraps between
    // the two readings.
    EXPECT_LE(static_cast<DWORD>(first - expected), 1000u);
    EXPECT_LE(static_cast<DWORD>(GetTickCount() - first), 1000u);
}

} // namespace
