/*
 * Holds a time as the two halves of a FILETIME and turns it into calendar fields or text on
 * request. The accessors go through to_system_time first; time, date and day-name texts then share
 * locale_text, which makes the size call and the filling call. The current time is stored as local
 * clock time, and no time zone is applied on output.
 */
#include "platform/date_time.h"

#include "ce/locale/locale.h"
#include "ce/locale/time.h"
#include "platform/number_text.h"
#include "platform/wide_text.h"

namespace {

// A FILETIME counts 100-nanosecond ticks, so a minute is 60 x 10,000,000 of them.
constexpr std::uint64_t ticks_per_minute = 600'000'000;
constexpr double ticks_per_second = 10'000'000.0;

// The text a locale call writes: asked for its size first, then filled. Empty on failure.
template <typename LocaleCall>
std::u16string locale_text(const LocaleCall& call) {
    const int size = call(nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::u16string text(static_cast<std::size_t>(size), u'\0');
    const int written = call(text.data(), size);
    if (written <= 0) {
        return {};
    }
    // The count includes the terminating null, so a result of 6 for "12:30" leaves 5 characters.
    text.resize(static_cast<std::size_t>(written - 1));
    return text;
}

} // namespace

DateTime::DateTime(const FILETIME& time)
    : low_(time.dwLowDateTime)
    , high_(time.dwHighDateTime) {}

DateTime::DateTime(DWORD low, DWORD high)
    : low_(low)
    , high_(high) {}

DateTime::DateTime(const SYSTEMTIME& time) {
    FILETIME converted;
    if (SystemTimeToFileTime(&time, &converted)) {
        low_ = converted.dwLowDateTime;
        high_ = converted.dwHighDateTime;
    }
}

DateTime DateTime::now() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return DateTime(local);
}

SYSTEMTIME DateTime::to_system_time() const {
    const FILETIME time = file_time();
    SYSTEMTIME fields{};
    if (!FileTimeToSystemTime(&time, &fields)) {
        // A time that can't be converted gives all-zero fields.
        fields = SYSTEMTIME{};
    }
    return fields;
}

DateFields DateTime::get_fields() const {
    const SYSTEMTIME fields = to_system_time();
    // Seconds come from the tick count to keep their fraction, which SYSTEMTIME would cut to
    // milliseconds: a remainder of 125,000,000 ticks is 12.5.
    return {fields.wYear,   fields.wMonth,
            fields.wDay,    fields.wHour,
            fields.wMinute, static_cast<double>(count() % ticks_per_minute) / ticks_per_second};
}

std::u16string DateTime::time_text() const {
    const SYSTEMTIME fields = to_system_time();
    return locale_text([&](LPWSTR text, int size) {
        return GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &fields, nullptr, text, size);
    });
}

std::u16string DateTime::date_text(bool long_form) const {
    const SYSTEMTIME fields = to_system_time();
    const DWORD flags = long_form ? DATE_LONGDATE : DATE_SHORTDATE;
    return locale_text([&](LPWSTR text, int size) {
        return GetDateFormatW(LOCALE_USER_DEFAULT, flags, &fields, nullptr, text, size);
    });
}

std::u16string DateTime::day_text() const {
    return widened(format_int(to_system_time().wDay));
}

std::u16string get_day_name(int index, bool long_name) {
    // The day-name constants run on from Monday, so 0 is Monday and 6 is Sunday. An index outside
    // that range gives Monday's long name, whatever long_name says.
    LCTYPE item = LOCALE_SDAYNAME1;
    if (index >= 0 && index <= 6) {
        item = (long_name ? LOCALE_SDAYNAME1 : LOCALE_SABBREVDAYNAME1) + static_cast<LCTYPE>(index);
    }
    return locale_text([&](LPWSTR text, int size) {
        return GetLocaleInfoW(LOCALE_USER_DEFAULT, item, text, size);
    });
}
