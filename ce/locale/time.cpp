#include "ce/locale/time.h"

#include "ce/kernel/last_error.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>

namespace {

std::atomic<bool> test_clock_on{false};
std::atomic<DWORD> test_ticks{0};

constexpr std::uint64_t ticks_per_second = 10'000'000;
constexpr std::uint64_t ticks_per_day = ticks_per_second * 86'400;
// Seconds from 1 January 1601 to 1 January 1970.
constexpr std::int64_t unix_epoch_seconds = 11'644'473'600;
constexpr std::uint64_t largest_count = 0x7FFF'FFFF'FFFF'FFFF;

std::uint64_t count_of(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME file_time_of(std::uint64_t count) {
    return {static_cast<DWORD>(count & 0xFFFF'FFFF), static_cast<DWORD>(count >> 32)};
}

// Days since 1 January 1970 of a civil date in the proleptic Gregorian calendar.
constexpr std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + static_cast<std::int64_t>(day_of_era) - 719'468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

CivilDate civil_from_days(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146'097);
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const unsigned day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned mp = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}

bool is_leap(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned days_in_month(unsigned year, unsigned month) {
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

constexpr std::int64_t days_to_1601 = days_from_civil(1601, 1, 1);

BOOL fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// The host zone's offset from UTC, in seconds, at a moment given in seconds since 1970.
std::optional<std::int64_t> zone_offset_at(std::int64_t unix_seconds) {
    tzset();
    const auto moment = static_cast<std::time_t>(unix_seconds);
    std::tm fields{};
    if (localtime_r(&moment, &fields) == nullptr) {
        return std::nullopt;
    }
    return fields.tm_gmtoff;
}

std::int64_t unix_seconds_of(std::uint64_t count) {
    return static_cast<std::int64_t>(count / ticks_per_second) - unix_epoch_seconds;
}

// count + seconds, or nothing when the result leaves the platform's range.
std::optional<std::uint64_t> shifted(std::uint64_t count, std::int64_t seconds) {
    const std::int64_t delta = seconds * static_cast<std::int64_t>(ticks_per_second);
    if (delta < 0 && count < static_cast<std::uint64_t>(-delta)) {
        return std::nullopt;
    }
    const std::uint64_t result = count + static_cast<std::uint64_t>(delta);
    if (result > largest_count) {
        return std::nullopt;
    }
    return result;
}

} // namespace

DWORD GetTickCount() {
    if (test_clock_on.load()) {
        return test_ticks.load();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
    return static_cast<DWORD>(milliseconds);
}

void GetSystemTimeAsFileTime(FILETIME* time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto count =
        static_cast<std::uint64_t>(now.tv_sec + unix_epoch_seconds) * ticks_per_second +
        static_cast<std::uint64_t>(now.tv_nsec) / 100;
    *time = file_time_of(count);
}

void GetSystemTime(SYSTEMTIME* time) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    FileTimeToSystemTime(&now, time);
}

void GetLocalTime(SYSTEMTIME* time) {
    FILETIME now;
    FILETIME local;
    GetSystemTimeAsFileTime(&now);
    if (!FileTimeToLocalFileTime(&now, &local)) {
        local = now;
    }
    FileTimeToSystemTime(&local, time);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, FILETIME* file_time) {
    if (system_time == nullptr || file_time == nullptr) {
        return fail();
    }
    const SYSTEMTIME& t = *system_time;
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > days_in_month(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59 || t.wMilliseconds > 999) {
        return fail();
    }
    const auto days =
        static_cast<std::uint64_t>(days_from_civil(t.wYear, t.wMonth, t.wDay) - days_to_1601);
    const std::uint64_t seconds = t.wHour * 3600u + t.wMinute * 60u + t.wSecond;
    *file_time = file_time_of(days * ticks_per_day + seconds * ticks_per_second +
                              t.wMilliseconds * std::uint64_t{10'000});
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, SYSTEMTIME* system_time) {
    if (file_time == nullptr || system_time == nullptr || count_of(*file_time) > largest_count) {
        return fail();
    }
    const std::uint64_t count = count_of(*file_time);
    const auto days = static_cast<std::int64_t>(count / ticks_per_day);
    const std::uint64_t in_day = count % ticks_per_day;
    const CivilDate date = civil_from_days(days + days_to_1601);
    SYSTEMTIME& t = *system_time;
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDay = static_cast<WORD>(date.day);
    // 1 January 1601 was a Monday; day 0 of the week is Sunday.
    t.wDayOfWeek = static_cast<WORD>((days + 1) % 7);
    t.wHour = static_cast<WORD>(in_day / (3600 * ticks_per_second));
    t.wMinute = static_cast<WORD>(in_day / (60 * ticks_per_second) % 60);
    t.wSecond = static_cast<WORD>(in_day / ticks_per_second % 60);
    t.wMilliseconds = static_cast<WORD>(in_day / 10'000 % 1000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    if (utc == nullptr || local == nullptr) {
        return fail();
    }
    const std::uint64_t count = count_of(*utc);
    const auto offset = zone_offset_at(unix_seconds_of(count));
    const auto result = offset ? shifted(count, *offset) : std::nullopt;
    if (!result) {
        return fail();
    }
    *local = file_time_of(*result);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
    if (local == nullptr || utc == nullptr) {
        return fail();
    }
    // The offset belongs to the UTC moment being sought: guess it from the local count read as
    // UTC, then take the offset at the moment that guess gives.
    const std::uint64_t count = count_of(*local);
    const auto guess = zone_offset_at(unix_seconds_of(count));
    if (!guess) {
        return fail();
    }
    const auto offset = zone_offset_at(unix_seconds_of(count) - *guess);
    const auto result = offset ? shifted(count, -*offset) : std::nullopt;
    if (!result) {
        return fail();
    }
    *utc = file_time_of(*result);
    return TRUE;
}

namespace ce {

void set_test_tick_count(DWORD ticks) {
    test_ticks.store(ticks);
    test_clock_on.store(true);
}

void advance_test_tick_count(DWORD milliseconds) {
    test_ticks.fetch_add(milliseconds);
    test_clock_on.store(true);
}

void use_real_tick_count() {
    test_clock_on.store(false);
}

} // namespace ce
