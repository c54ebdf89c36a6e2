/*
 * Checks the user's language, the locale texts and the time and date formats against fixed
 * expected strings. Most tests put a language in the environment with test::UserLanguage and then
 * pass LOCALE_USER_DEFAULT, so the guard has to be alive while the call is made. The three helpers
 * turn a buffer call into a string, and a failed call into "<failed>", so that a failure shows up
 * as an ordinary mismatch. Sizes and error codes are tested by direct calls, because the helpers
 * do not hand back the count.
 */
#include "ce/kernel/last_error.h"
#include "ce/locale/locale.h"

#include "tests/support/user_language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count returned includes the terminator, so "Monday" gives 7 and the string takes 6 units. An
// empty text gives 1 and becomes "", which keeps it apart from a failure, where the count is 0.
std::u16string locale_info(LCID locale, LCTYPE type) {
    char16_t buffer[64] = {};
    const int written = GetLocaleInfoW(locale, type, buffer, 64);
    return written > 0 ? std::u16string(buffer, static_cast<std::size_t>(written - 1))
                       : u"<failed>";
}

// The time is taken by value so that its address can be passed on. A null format asks for the
// locale's own time format.
std::u16string time_format(LCID locale, DWORD flags, SYSTEMTIME time,
                           const char16_t* format = nullptr) {
    char16_t buffer[64] = {};
    const int written = GetTimeFormatW(locale, flags, &time, format, buffer, 64);
    return written > 0 ? std::u16string(buffer, static_cast<std::size_t>(written - 1))
                       : u"<failed>";
}

// Works as time_format does, with date flags; a null format leaves the choice of picture to the
// flags.
std::u16string date_format(LCID locale, DWORD flags, SYSTEMTIME date,
                           const char16_t* format = nullptr) {
    char16_t buffer[64] = {};
    const int written = GetDateFormatW(locale, flags, &date, format, buffer, 64);
    return written > 0 ? std::u16string(buffer, static_cast<std::size_t>(written - 1))
                       : u"<failed>";
}

TEST(UserLanguage, ComesFromTheLocaleEnvironment) {
    struct Case {
        const char* lang;
        LANGID id;
    };
    // An id holds the language in its low ten bits and the region above them: 0x0C07 is language
    // 0x07 with region 3. A known language with an unlisted region falls back to region 1, as
    // de_BE gives 0x0407, and an unknown language gives US English. Anything after "." or "@" has
    // no effect on the id.
    const Case cases[] = {
        {"ru_RU.UTF-8", 0x0419}, {"ru", 0x0419},          {"en_US.UTF-8", 0x0409},
        {"en_GB.UTF-8", 0x0809}, {"de_AT@euro", 0x0C07},  {"de_BE.UTF-8", 0x0407},
        {"pt_BR", 0x0416},       {"pt_PT.UTF-8", 0x0816}, {"zh_TW.UTF-8", 0x0404},
        {"lv_LV.UTF-8", 0x0426}, {"nb_NO.UTF-8", 0x0414}, {"fil_PH", 0x0464},
        {"C", 0x0409},           {"POSIX", 0x0409},       {"C.UTF-8", 0x0409},
        {"xx_YY", 0x0409},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        test::UserLanguage language(c.lang);
        EXPECT_EQ(GetUserDefaultLangID(), c.id);
        // The two ids are equal because the sort order, which an LCID keeps above its low 16 bits,
        // is zero.
        EXPECT_EQ(GetUserDefaultLCID(), c.id);
    }
    test::UserLanguage none;
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

// Each variable names a different language, so the id tells which one won. An empty LC_ALL counts
// as not set: the answer goes back to the German of LC_MESSAGES.
TEST(UserLanguage, LcAllThenLcMessagesThenLang) {
    test::UserLanguage language("ru_RU.UTF-8");
    language.set("LC_MESSAGES", "de_DE.UTF-8");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    language.set("LC_ALL", "C");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    language.set("LC_ALL", "");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
}

TEST(LocaleInfo, DayAndMonthNames) {
    test::UserLanguage english("en_US.UTF-8");
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), u"Monday");
    // Day names count from Monday as 1 to Sunday as 7, unlike wDayOfWeek in SYSTEMTIME, where
    // Sunday is 0.
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7), u"Sunday");
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME7), u"Sun");
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME12), u"December");
    // The month constants follow one another, so the first plus 8 is the ninth month.
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SABBREVMONTHNAME1 + 8), u"Sep");
    // LOCALE_NOUSEROVERRIDE is a flag bit combined with the type, so the lookup has to separate it
    // from the type.
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT | LOCALE_NOUSEROVERRIDE),
              u"h:mm:ss tt");
    // An explicit locale does not depend on the user's.
    EXPECT_EQ(locale_info(0x0419, LOCALE_SDAYNAME1), u"понедельник");

    // The English guard is still alive here. The later one takes effect at once, which shows that
    // the language is not fixed by the first call.
    test::UserLanguage russian("ru_RU.UTF-8");
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7), u"воскресенье");
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME1), u"Пн");
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1), u"Январь");
    // An empty text is a success. If it were reported as 0, the helper would return "<failed>".
    EXPECT_EQ(locale_info(LOCALE_USER_DEFAULT, LOCALE_S1159), u"");
    EXPECT_EQ(locale_info(0x0409, LOCALE_SMONTHNAME1), u"January");
    // Languages without their own texts use those of US English.
    EXPECT_EQ(locale_info(0x0407, LOCALE_SDAYNAME2), u"Tuesday");
}

TEST(LocaleInfo, SizesAndErrors) {
    test::UserLanguage english("en_US.UTF-8");
    // "Wednesday" has 9 letters and a terminator, hence 10. The buffer of 9 below is therefore
    // short by just the terminator.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME3, nullptr, 0), 10);
    char16_t small[9] = {};
    // Cleared so that the code read after the next call must have been set by that call.
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME3, small, 9), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char16_t buffer[16] = {};
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, buffer, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLocaleInfoW(0x0499, LOCALE_SDAYNAME1, buffer, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(TimeFormat, DefaultFormatsOfEnglishAndRussian) {
    // The fields are year, month, day of the week, day, hour, minute, second and millisecond. On
    // the 12-hour clock 13 becomes 1 PM and hour 0 becomes 12 AM, while the Russian format keeps
    // 13 and 0 without a leading zero.
    const SYSTEMTIME afternoon{2026, 3, 0, 14, 13, 5, 9, 0};
    const SYSTEMTIME after_midnight{2026, 3, 0, 14, 0, 7, 0, 0};
    {
        test::UserLanguage english("en_US.UTF-8");
        EXPECT_EQ(time_format(LOCALE_USER_DEFAULT, 0, afternoon), u"1:05:09 PM");
        EXPECT_EQ(time_format(LOCALE_USER_DEFAULT, TIME_NOSECONDS, afternoon), u"1:05 PM");
        EXPECT_EQ(time_format(LOCALE_USER_DEFAULT, TIME_NOSECONDS, after_midnight), u"12:07 AM");
    }
    test::UserLanguage russian("ru_RU.UTF-8");
    EXPECT_EQ(time_format(LOCALE_USER_DEFAULT, 0, afternoon), u"13:05:09");
    EXPECT_EQ(time_format(LOCALE_USER_DEFAULT, TIME_NOSECONDS, afternoon), u"13:05");
    EXPECT_EQ(time_format(LOCALE_USER_DEFAULT, TIME_NOSECONDS, after_midnight), u"0:07");
}

TEST(TimeFormat, PicturesAndErrors) {
    const SYSTEMTIME morning{2026, 3, 0, 14, 9, 5, 3, 0};
    // Quoted text is copied as it is and a doubled quote gives one quote: HH gives 09, 'h' gives
    // h, mm gives 05, '' gives ', ss gives 03 and t gives the single letter A.
    EXPECT_EQ(time_format(0x0409, 0, morning, u"HH'h'mm''ss t"), u"09h05'03 A");
    // Leaving out the seconds also drops the separator before them, otherwise the result would end
    // in a dot.
    EXPECT_EQ(time_format(0x0409, TIME_NOSECONDS, morning, u"hh.mm.ss"), u"09.05");
    const SYSTEMTIME bad{2026, 3, 0, 14, 24, 0, 0, 0};
    char16_t buffer[32] = {};
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &bad, nullptr, buffer, 32), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // "9:05:03 AM" is 10 characters, 11 with the terminator, so the buffer of 10 in the next call
    // is one unit short.
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &morning, nullptr, nullptr, 0), 11);
    EXPECT_EQ(GetTimeFormatW(0x0409, 0, &morning, nullptr, buffer, 10), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Without a time the current local time is shown.
    EXPECT_GT(GetTimeFormatW(0x0409, 0, nullptr, nullptr, buffer, 32), 0);
}

TEST(DateFormat, ShortAndLongDatesOfEnglishAndRussian) {
    // The day of the week given is wrong on purpose: it comes from the date.
    const SYSTEMTIME new_year{2026, 1, 6, 1, 10, 0, 0, 0};
    const SYSTEMTIME autumn{2026, 11, 0, 23, 10, 0, 0, 0};
    {
        test::UserLanguage english("en_US.UTF-8");
        EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, DATE_SHORTDATE, new_year), u"1/1/2026");
        // Taken from the field, the day would be Saturday, since 6 counts from Sunday as 0.
        EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, DATE_LONGDATE, new_year),
                  u"Thursday, January 1, 2026");
        EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, DATE_LONGDATE, autumn),
                  u"Monday, November 23, 2026");
    }
    test::UserLanguage russian("ru_RU.UTF-8");
    EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, DATE_SHORTDATE, new_year), u"01.01.2026");
    // Beside a day number the month is in the genitive, so it differs from the "Январь" that
    // LOCALE_SMONTHNAME1 returns.
    EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, DATE_LONGDATE, new_year), u"1 января 2026 г.");
    EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, DATE_LONGDATE, autumn), u"23 ноября 2026 г.");
    // Without the day number the month keeps its nominative form.
    EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, 0, autumn, u"MMMM yyyy"), u"Ноябрь 2026");
    // For 2026 both yy and y give 26; they differ only when the last two digits are below 10,
    // where yy adds a zero.
    EXPECT_EQ(date_format(LOCALE_USER_DEFAULT, 0, autumn, u"dddd, ddd, MMM, yy, y"),
              u"понедельник, Пн, ноя, 26, 26");
}

TEST(DateFormat, InvalidDatesAndFlagsFail) {
    const SYSTEMTIME bad{2026, 2, 0, 30, 0, 0, 0, 0};
    const SYSTEMTIME good{2026, 2, 0, 28, 0, 0, 0, 0};
    char16_t buffer[64] = {};
    SetLastError(0);
    EXPECT_EQ(GetDateFormatW(0x0409, DATE_SHORTDATE, &bad, nullptr, buffer, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The date is valid, so the failure comes from the flags: the short and the long format
    // exclude each other.
    EXPECT_EQ(GetDateFormatW(0x0409, DATE_SHORTDATE | DATE_LONGDATE, &good, nullptr, buffer, 64),
              0);
    EXPECT_EQ(GetDateFormatW(0x0409, 0x10, &good, nullptr, buffer, 64), 0);
    // With neither flags nor a picture the short date is used.
    EXPECT_EQ(date_format(0x0409, 0, good), u"2/28/2026");
}

} // namespace
