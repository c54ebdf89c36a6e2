/*
 * Checks the date type by comparing its 64-bit count of 100-nanosecond units, its calendar fields
 * and its texts with known values. Two helpers convert between the count and the object, so that
 * tests can set and compare exact times. The texts depend on the user's language, so each of those
 * tests sets one for its own scope before asking.
 */
#include "platform/date_time.h"

#include "ce/locale/time.h"
#include "tests/support/user_language.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint64_t count_of(const DateTime& time) {
    const FILETIME file_time = time.file_time();
    return (static_cast<std::uint64_t>(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
}

DateTime from_count(std::uint64_t count) {
    // The constructor takes the low half first, and the high half second.
    return DateTime(static_cast<DWORD>(count & 0xFFFFFFFF), static_cast<DWORD>(count >> 32));
}

// Monday 5 January 2026, 09:07:30.250.
const SYSTEMTIME monday_morning{2026, 1, 1, 5, 9, 7, 30, 250};

TEST(DateTime, ConstructionsAgree) {
    const DateTime from_fields(monday_morning);
    const FILETIME file_time = from_fields.file_time();
    EXPECT_EQ(count_of(DateTime(file_time)), count_of(from_fields));
    EXPECT_EQ(count_of(DateTime(file_time.dwLowDateTime, file_time.dwHighDateTime)),
              count_of(from_fields));

    const SYSTEMTIME back = from_fields.to_system_time();
    EXPECT_EQ(back.wYear, 2026);
    EXPECT_EQ(back.wDayOfWeek, 1);
    EXPECT_EQ(back.wMilliseconds, 250);
}

// Neither direction reports an error: a date that does not exist becomes count 0, and a count
// beyond the convertible range becomes fields of 0.
TEST(DateTime, UnconvertibleValuesGiveZeros) {
    const SYSTEMTIME february_30{2026, 2, 0, 30, 0, 0, 0, 0};
    EXPECT_EQ(count_of(DateTime(february_30)), 0u);
    const SYSTEMTIME fields = DateTime(0xFFFFFFFF, 0xFFFFFFFF).to_system_time();
    EXPECT_EQ(fields.wYear, 0);
    EXPECT_EQ(fields.wMonth, 0);
    EXPECT_EQ(fields.wDay, 0);
    EXPECT_EQ(fields.wHour, 0);
    EXPECT_EQ(fields.wMilliseconds, 0);
}

TEST(DateTime, FieldsWithTheSecondsOfTheMinute) {
    const DateFields fields = DateTime(monday_morning).get_fields();
    EXPECT_EQ(fields.year, 2026);
    EXPECT_EQ(fields.month, 1);
    EXPECT_EQ(fields.day, 5);
    EXPECT_EQ(fields.hour, 9);
    EXPECT_EQ(fields.minute, 7);
    EXPECT_DOUBLE_EQ(fields.seconds, 30.25);

    for (const std::uint64_t minutes : {0ull, 1ull, 223'456'789ull}) {
        // A minute is 600,000,000 units, so 15,000,000 more are 1.5 seconds. The comparison is
        // exact, so whole minutes must not cost precision even for a count of centuries.
        EXPECT_EQ(from_count(600'000'000 * minutes + 15'000'000).get_fields().seconds, 1.5);
    }
    // The last unit of a minute must not be rounded up to 60 seconds.
    EXPECT_EQ(from_count(600'000'000ull * 7 + 599'999'999).get_fields().seconds, 59.9999999);
}

TEST(DateTime, LocaleTextsInEnglish) {
    test::UserLanguage english("en_US.UTF-8");
    const DateTime time(monday_morning);
    EXPECT_EQ(time.time_text(), u"9:07 AM");
    EXPECT_EQ(time.date_text(false), u"1/5/2026");
    EXPECT_EQ(time.date_text(true), u"Monday, January 5, 2026");
    EXPECT_EQ(time.day_text(), u"5");
}

TEST(DateTime, LocaleTextsInRussian) {
    test::UserLanguage russian("ru_RU.UTF-8");
    // The weekday is left at 0 although this day is a Saturday; none of the expected texts names
    // it.
    const DateTime time(SYSTEMTIME{2026, 3, 0, 21, 18, 45, 0, 0});
    EXPECT_EQ(time.time_text(), u"18:45");
    EXPECT_EQ(time.date_text(false), u"21.03.2026");
    EXPECT_EQ(time.date_text(true), u"21 марта 2026 г.");
    EXPECT_EQ(time.day_text(), u"21");
}

TEST(DateTime, UnformattableDatesGiveEmptyTexts) {
    test::UserLanguage english("en_US.UTF-8");
    const DateTime out_of_range(0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(out_of_range.date_text(true), u"");
    EXPECT_EQ(out_of_range.date_text(false), u"");
}

TEST(DateTime, NowIsTheLocalClock) {
    SYSTEMTIME before{};
    GetLocalTime(&before);
    const std::uint64_t now = count_of(DateTime::now());
    SYSTEMTIME after{};
    GetLocalTime(&after);
    // Equality is allowed, because all readings may fall within one millisecond.
    EXPECT_LE(count_of(DateTime(before)), now);
    EXPECT_LE(now, count_of(DateTime(after)));
}

// Index 0 is Monday and 6 is Sunday. An index outside that range gives the long name of Monday,
// even where the short form was asked for, as with 9.
TEST(DayName, MondayFirstLongAndShort) {
    struct Case {
        int index;
        bool long_name;
        const char16_t* english;
        const char16_t* russian;
    };
    const Case cases[] = {
        {0, true, u"Monday", u"понедельник"},
        {6, true, u"Sunday", u"воскресенье"},
        {6, false, u"Sun", u"Вс"},
        {2, false, u"Wed", u"Ср"},
        {9, false, u"Monday", u"понедельник"},
        {-1, true, u"Monday", u"понедельник"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.long_name ? " long" : " short"));
        {
            // The inner block ends the English setting before the Russian one begins.
            test::UserLanguage english("en_US.UTF-8");
            EXPECT_EQ(get_day_name(c.index, c.long_name), c.english);
        }
        test::UserLanguage russian("ru_RU.UTF-8");
        EXPECT_EQ(get_day_name(c.index, c.long_name), c.russian);
    }
}

} // namespace
