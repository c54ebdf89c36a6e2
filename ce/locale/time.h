// The device's clocks: the millisecond tick count and the wall clock in UTC and local time, with
// the conversions between SYSTEMTIME fields and FILETIME counts (100-nanosecond intervals since
// 1 January 1601). Local time follows the host's time zone (TZ), with the offset in effect at the
// converted moment.
#pragma once

#include "ce/kernel/win_types.h"

// Milliseconds since the system started, wrapping at 2^32.
DWORD GetTickCount();

void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTimeAsFileTime(FILETIME* time);

// Fail (FALSE, ERROR_INVALID_PARAMETER) for fields or counts outside the platform's range:
// years 1601-30827, counts below 2^63. wDayOfWeek is ignored on input and computed on output.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, FILETIME* file_time);
BOOL FileTimeToSystemTime(const FILETIME* file_time, SYSTEMTIME* system_time);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);

namespace ce {

// A tick count that tests control, for the whole process: once set or advanced, GetTickCount
// returns it (wrapping like the real one) until use_real_tick_count.
void set_test_tick_count(DWORD ticks);
// Advances the test tick count (starting from 0 when none was set).
void advance_test_tick_count(DWORD milliseconds);
void use_real_tick_count();

} // namespace ce
