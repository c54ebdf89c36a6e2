// The device's locale: the user's language, taken from the host environment (LC_ALL, then
// LC_MESSAGES, then LANG, read at every call; "C", "POSIX" and unknown languages are US English),
// and the locale's names and date and time formats. Russian has its own formats and names; every
// other language uses those of US English.
#pragma once

#include "ce/kernel/win_types.h"

using LCTYPE = DWORD;

inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// GetLocaleInfoW items. LOCALE_SDAYNAME1 and LOCALE_SABBREVDAYNAME1 are Monday.
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;
inline constexpr LCTYPE LOCALE_SLONGDATE = 0x0020;
inline constexpr LCTYPE LOCALE_S1159 = 0x0028;
inline constexpr LCTYPE LOCALE_S2359 = 0x0029;
inline constexpr LCTYPE LOCALE_SDAYNAME1 = 0x002A;
inline constexpr LCTYPE LOCALE_SDAYNAME2 = 0x002B;
inline constexpr LCTYPE LOCALE_SDAYNAME3 = 0x002C;
inline constexpr LCTYPE LOCALE_SDAYNAME4 = 0x002D;
inline constexpr LCTYPE LOCALE_SDAYNAME5 = 0x002E;
inline constexpr LCTYPE LOCALE_SDAYNAME6 = 0x002F;
inline constexpr LCTYPE LOCALE_SDAYNAME7 = 0x0030;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x0031;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME2 = 0x0032;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME3 = 0x0033;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME4 = 0x0034;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME5 = 0x0035;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME6 = 0x0036;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME7 = 0x0037;
inline constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x0038;
inline constexpr LCTYPE LOCALE_SMONTHNAME2 = 0x0039;
inline constexpr LCTYPE LOCALE_SMONTHNAME3 = 0x003A;
inline constexpr LCTYPE LOCALE_SMONTHNAME4 = 0x003B;
inline constexpr LCTYPE LOCALE_SMONTHNAME5 = 0x003C;
inline constexpr LCTYPE LOCALE_SMONTHNAME6 = 0x003D;
inline constexpr LCTYPE LOCALE_SMONTHNAME7 = 0x003E;
inline constexpr LCTYPE LOCALE_SMONTHNAME8 = 0x003F;
inline constexpr LCTYPE LOCALE_SMONTHNAME9 = 0x0040;
inline constexpr LCTYPE LOCALE_SMONTHNAME10 = 0x0041;
inline constexpr LCTYPE LOCALE_SMONTHNAME11 = 0x0042;
inline constexpr LCTYPE LOCALE_SMONTHNAME12 = 0x0043;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x0044;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME2 = 0x0045;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME3 = 0x0046;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME4 = 0x0047;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME5 = 0x0048;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME6 = 0x0049;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME7 = 0x004A;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME8 = 0x004B;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME9 = 0x004C;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME10 = 0x004D;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME11 = 0x004E;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME12 = 0x004F;
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;
// Accepted in the item and in the format flags; the device has no user overrides.
inline constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000;

inline constexpr DWORD TIME_NOSECONDS = 0x00000002;
inline constexpr DWORD DATE_SHORTDATE = 0x00000001;
inline constexpr DWORD DATE_LONGDATE = 0x00000002;

LANGID GetUserDefaultLangID();
LCID GetUserDefaultLCID();

// The locale texts and the formatters return the units written including the NUL, or with a size
// of 0 the units needed; 0 with the last error set on failure (ERROR_INVALID_PARAMETER,
// ERROR_INSUFFICIENT_BUFFER).
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);

// Format pictures as on the device: h hh H HH m mm s ss t tt for times, d dd ddd dddd M MM MMM
// MMMM y yy yyyy for dates, text in single quotes ('' for a quote). A null time is the current
// local time; a null format is the locale's default (STIMEFORMAT, SSHORTDATE or SLONGDATE).
// TIME_NOSECONDS drops the seconds and the separator before them. A month name standing in a
// date with the day number takes the genitive form where the language has one.
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR text,
                   int size);
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR text,
                   int size);
