// A point in time as the device's FILETIME count (100-nanosecond intervals since 1 January 1601),
// by convention in local time, with the locale's texts for it.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstdint>
#include <string>

struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    // Seconds within the minute, with the fraction.
    double seconds = 0.0;
};

class DateTime {
public:
    DateTime() = default;
    explicit DateTime(const FILETIME& time);
    DateTime(DWORD low, DWORD high);
    // A time the platform cannot convert gives the count 0.
    explicit DateTime(const SYSTEMTIME& time);

    // The local clock.
    static DateTime now();

    FILETIME file_time() const { return {low_, high_}; }
    // All fields 0 when the count cannot be converted.
    SYSTEMTIME to_system_time() const;
    DateFields get_fields() const;

    // Hours and minutes in the user's locale.
    std::u16string time_text() const;
    // The user's locale's long or short date.
    std::u16string date_text(bool long_form) const;
    // The day of the month, without a leading zero.
    std::u16string day_text() const;

private:
    std::uint64_t count() const { return (static_cast<std::uint64_t>(high_) << 32) | low_; }

    DWORD low_ = 0;
    DWORD high_ = 0;
};

// The user's locale's name of a weekday, index 0 being Monday and 6 Sunday; long or abbreviated.
// Any other index gives the long name of Monday.
std::u16string get_day_name(int index, bool long_name);
