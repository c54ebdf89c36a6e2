/*
 * Answers locale queries and formats dates and times from two fixed tables of texts. A call
 * resolves the locale id to a table, refuses bad arguments, chooses a text or a format picture,
 * and hands the finished text to one shared routine that copies it out. A single picture walker
 * deals with quoting and runs of letters, while a callback for times and another for dates decide
 * what each run prints. Failures set the last error and return 0.
 */
#include "ce/locale/locale.h"

#include "ce/kernel/last_error.h"
#include "ce/locale/language_id.h"
#include "ce/locale/time.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The answer when the environment names no language, or one the table does not list.
constexpr LANGID english_us = 0x0409;
// Compared with the primary part alone, so 0x0419 and 0x0819 both select the Russian texts.
constexpr WORD russian_primary = 0x19;

// The tables below fill this struct by position, so a member added or moved here must be added or
// moved in both of them. The views refer to string literals, which live as long as the program.
struct LocaleTexts {
    // Monday first, as the day-name items count.
    std::array<std::u16string_view, 7> day_names;
    std::array<std::u16string_view, 7> abbreviated_day_names;
    std::array<std::u16string_view, 12> month_names;
    std::array<std::u16string_view, 12> abbreviated_month_names;
    // The month's form in a date that names the day ("1 января").
    std::array<std::u16string_view, 12> genitive_month_names;
    // These three are format pictures for expand_picture, not finished text.
    std::u16string_view short_date;
    std::u16string_view long_date;
    std::u16string_view time_format;
    // May be empty, in which case the t and tt elements print nothing.
    std::u16string_view am;
    std::u16string_view pm;
};

// English has no separate genitive, but the month names are repeated in that slot because
// format_date reads it whenever the picture names the day number.
const LocaleTexts english = {
    {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"},
    {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"},
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
     u"October", u"November", u"December"},
    {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov",
     u"Dec"},
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
     u"October", u"November", u"December"},
    u"M/d/yyyy",
    u"dddd, MMMM d, yyyy",
    u"h:mm:ss tt",
    u"AM",
    u"PM",
};

// The time picture uses H, the 24-hour clock, and the day markers are empty. The long date gives,
// for example, "1 января 2024 г.".
const LocaleTexts russian = {
    {u"понедельник", u"вторник", u"среда", u"четверг", u"пятница", u"суббота", u"воскресенье"},
    {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"},
    {u"Январь", u"Февраль", u"Март", u"Апрель", u"Май", u"Июнь", u"Июль", u"Август", u"Сентябрь",
     u"Октябрь", u"Ноябрь", u"Декабрь"},
    {u"янв", u"фев", u"мар", u"апр", u"май", u"июн", u"июл", u"авг", u"сен", u"окт", u"ноя",
     u"дек"},
    {u"января", u"февраля", u"марта", u"апреля", u"мая", u"июня", u"июля", u"августа", u"сентября",
     u"октября", u"ноября", u"декабря"},
    u"dd.MM.yyyy",
    u"d MMMM yyyy 'г.'",
    u"H:mm:ss",
    u"",
    u"",
};

// Returns 0 so that a caller can set the error and leave in one statement.
int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// The language a locale id names; nothing for ids the device does not know.
std::optional<LANGID> language_of(LCID locale) {
    // The default ids must be caught before the table check: 0x0400 and 0x0800 have a primary part
    // of 0, which no row carries.
    if (locale == LOCALE_NEUTRAL || locale == LOCALE_USER_DEFAULT ||
        locale == LOCALE_SYSTEM_DEFAULT) {
        return GetUserDefaultLangID();
    }
    // Ids with anything above the low 16 bits are refused. Of the rest only the primary part is
    // checked, so an unlisted sublanguage of a known language is accepted.
    if ((locale >> 16) != 0 || !ce::is_known_primary_language(PRIMARYLANGID(LOWORD(locale)))) {
        return std::nullopt;
    }
    return LOWORD(locale);
}

// Null means an unknown locale id, which the public functions report as an invalid parameter.
const LocaleTexts* texts_of(LCID locale) {
    const auto language = language_of(locale);
    if (!language) {
        return nullptr;
    }
    return PRIMARYLANGID(*language) == russian_primary ? &russian : &english;
}

// Copies a text and its NUL into the caller's buffer, or reports the units needed.
int deliver(std::u16string_view text, LPWSTR destination, int size) {
    // The terminator is counted, so "PM" needs 3 units and an empty text needs 1.
    const auto needed = static_cast<int>(text.size() + 1);
    if (size == 0) {
        return needed;
    }
    // A short buffer is left untouched; the text is never cut to fit.
    if (size < needed) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(destination, text.data(), text.size() * sizeof(char16_t));
    destination[text.size()] = 0;
    return needed;
}

// A null buffer is accepted with size 0, since that call only asks for the length.
bool bad_buffer(LPWSTR destination, int size) {
    return size < 0 || (size > 0 && destination == nullptr);
}

// Writes a decimal number, with a leading zero only when two digits are asked for and the value
// has one: 7 gives "07" or "7", and 12 gives "12" either way.
void append_number(std::u16string& out, unsigned value, bool two_digits) {
    if (two_digits && value < 10) {
        out.push_back(u'0');
    }
    std::u16string digits;
    // The body runs at least once, so that 0 still prints one digit.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    out += digits;
}

// Walks a format picture: quoted text and other units are copied, each run of one pattern
// letter is handed to the element writer with its length.
template <typename ElementWriter>
std::u16string expand_picture(std::u16string_view picture, std::u16string_view letters,
                              ElementWriter write_element) {
    std::u16string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char16_t unit = picture[i];
        // A doubled quote is tested before a single one, otherwise it would open and close an
        // empty quoted text and print nothing.
        if (unit == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {
            out.push_back(u'\'');
            i += 2;
            continue;
        }
        if (unit == u'\'') {
            ++i;
            // Inside quotes pattern letters lose their meaning. A doubled quote prints one quote
            // and stays inside; a single one ends the text. If the closing quote is absent, the
            // rest of the picture is copied.
            while (i < picture.size()) {
                if (picture[i] == u'\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                        out.push_back(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out.push_back(picture[i++]);
            }
            continue;
        }
        // Letters outside the caller's set are plain text: a time picture copies 'd', and a date
        // picture copies 'h'.
        if (letters.find(unit) == std::u16string_view::npos) {
            out.push_back(unit);
            ++i;
            continue;
        }
        // The run length selects the form of the element, so "MMMM" reaches the writer once with a
        // count of 4.
        std::size_t count = 1;
        while (i + count < picture.size() && picture[i + count] == unit) {
            ++count;
        }
        write_element(out, unit, count);
        i += count;
    }
    return out;
}

std::u16string format_time(std::u16string_view picture, const SYSTEMTIME& time,
                           const LocaleTexts& texts, bool no_seconds) {
    // End of the last element written: dropping the seconds also drops the separator between
    // that element and the seconds.
    std::size_t last_element_end = 0;
    return expand_picture(
        picture, u"hHmst", [&](std::u16string& out, char16_t letter, std::size_t count) {
            const bool two = count >= 2;
            switch (letter) {
            case u'h':
                // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
                append_number(out, time.wHour % 12 == 0 ? 12 : time.wHour % 12, two);
                break;
            case u'H':
                append_number(out, time.wHour, two);
                break;
            case u'm':
                append_number(out, time.wMinute, two);
                break;
            case u's':
                if (no_seconds) {
                    // For 13:05:09 and "H:mm:ss" the output is "13:05:" here and the last element
                    // ended at 5, so it is cut to "13:05". The return skips the update below,
                    // which leaves the mark at the minutes.
                    out.resize(last_element_end);
                    return;
                }
                append_number(out, time.wSecond, two);
                break;
            case u't': {
                const std::u16string_view marker = time.wHour < 12 ? texts.am : texts.pm;
                // A single t prints the first unit of the marker; substr from 0 is valid on an
                // empty marker as well.
                out += two ? marker : marker.substr(0, 1);
                break;
            }
            }
            last_element_end = out.size();
        });
}

// Runs the picture through the walker only to look at its runs, and discards the text. Going
// through the walker means a quoted 'd' is not mistaken for a day. "d" and "dd" are day numbers,
// "ddd" and "dddd" are weekday names.
bool names_day_number(std::u16string_view picture) {
    bool found = false;
    expand_picture(picture, u"d", [&](std::u16string&, char16_t, std::size_t count) {
        found = found || count <= 2;
    });
    return found;
}

std::u16string format_date(std::u16string_view picture, const SYSTEMTIME& date, int day_of_week,
                           const LocaleTexts& texts) {
    // This has to be known before expansion starts, because the day may come after the month in
    // the picture.
    const bool genitive = names_day_number(picture);
    return expand_picture(
        picture, u"dMy", [&](std::u16string& out, char16_t letter, std::size_t count) {
            switch (letter) {
            case u'd':
                if (count <= 2) {
                    append_number(out, date.wDay, count == 2);
                } else {
                    // SYSTEMTIME counts from Sunday as 0 while the tables start at Monday: Monday
                    // is (1 + 6) % 7 = 0 and Sunday is (0 + 6) % 7 = 6.
                    const auto index = static_cast<std::size_t>((day_of_week + 6) % 7);
                    out += count == 3 ? texts.abbreviated_day_names[index] : texts.day_names[index];
                }
                break;
            case u'M':
                if (count <= 2) {
                    append_number(out, date.wMonth, count == 2);
                } else if (count == 3) {
                    // The month must be 1 to 12 for this index. GetDateFormatW first converts the
                    // date to a file time and stops if that fails.
                    out += texts.abbreviated_month_names[date.wMonth - 1];
                } else {
                    out += genitive ? texts.genitive_month_names[date.wMonth - 1]
                                    : texts.month_names[date.wMonth - 1];
                }
                break;
            case u'y':
                if (count <= 2) {
                    // For 2005, "yy" gives "05" and "y" gives "5"; three or more letters give the
                    // full year.
                    append_number(out, date.wYear % 100, count == 2);
                } else {
                    append_number(out, date.wYear, false);
                }
                break;
            }
        });
}

// Each group of names has consecutive item numbers, so the distance from the first item is the
// array index. Callers check is_locale_item first, as an unknown item would give an empty text
// here that looks like a real one.
std::u16string_view locale_item(const LocaleTexts& texts, LCTYPE type) {
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7) {
        return texts.day_names[type - LOCALE_SDAYNAME1];
    }
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7) {
        return texts.abbreviated_day_names[type - LOCALE_SABBREVDAYNAME1];
    }
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12) {
        return texts.month_names[type - LOCALE_SMONTHNAME1];
    }
    if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12) {
        return texts.abbreviated_month_names[type - LOCALE_SABBREVMONTHNAME1];
    }
    switch (type) {
    case LOCALE_SSHORTDATE:
        return texts.short_date;
    case LOCALE_SLONGDATE:
        return texts.long_date;
    case LOCALE_STIMEFORMAT:
        return texts.time_format;
    case LOCALE_S1159:
        return texts.am;
    case LOCALE_S2359:
        return texts.pm;
    }
    return {};
}

bool is_locale_item(LCTYPE type) {
    // The day and month name items run without a gap from 0x002A to 0x004F, so one range covers
    // all four groups.
    return (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SABBREVMONTHNAME12) ||
           type == LOCALE_SSHORTDATE || type == LOCALE_SLONGDATE || type == LOCALE_STIMEFORMAT ||
           type == LOCALE_S1159 || type == LOCALE_S2359;
}

} // namespace

LANGID GetUserDefaultLangID() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset and the next one is tried.
        if (value != nullptr && *value != 0) {
            // The first variable with a value decides, even if its language is unknown: LC_ALL=C
            // gives US English whatever LANG says.
            return ce::language_id_of_locale(value).value_or(english_us);
        }
    }
    return english_us;
}

LCID GetUserDefaultLCID() {
    return GetUserDefaultLangID();
}

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
    // The flag shares the word with the item number and must be cleared before the item is
    // compared.
    type &= ~LOCALE_NOUSEROVERRIDE;
    const LocaleTexts* texts = texts_of(locale);
    if (texts == nullptr || !is_locale_item(type) || bad_buffer(data, size)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    return deliver(locale_item(*texts, type), data, size);
}

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR text,
                   int size) {
    const LocaleTexts* texts = texts_of(locale);
    if (texts == nullptr || (flags & ~(TIME_NOSECONDS | LOCALE_NOUSEROVERRIDE)) != 0 ||
        bad_buffer(text, size)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    SYSTEMTIME shown{};
    if (time != nullptr) {
        shown = *time;
    } else {
        GetLocalTime(&shown);
    }
    // Only the clock fields are checked; the date fields of the caller's time play no part in the
    // result.
    if (shown.wHour > 23 || shown.wMinute > 59 || shown.wSecond > 59 || shown.wMilliseconds > 999) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::u16string_view picture =
        format != nullptr ? std::u16string_view(format) : texts->time_format;
    return deliver(format_time(picture, shown, *texts, (flags & TIME_NOSECONDS) != 0), text, size);
}

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR text,
                   int size) {
    const LocaleTexts* texts = texts_of(locale);
    // The kind matters only when no format is given: neither flag means the short date, and both
    // together are refused.
    const DWORD kind = flags & (DATE_SHORTDATE | DATE_LONGDATE);
    if (texts == nullptr || kind == (DATE_SHORTDATE | DATE_LONGDATE) ||
        (flags & ~(DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE)) != 0 ||
        bad_buffer(text, size)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    SYSTEMTIME shown{};
    if (date != nullptr) {
        shown = *date;
    } else {
        GetLocalTime(&shown);
    }
    // The day of the week comes from the date itself, never from the caller's field.
    const SYSTEMTIME day{shown.wYear, shown.wMonth, 0, shown.wDay, 0, 0, 0, 0};
    FILETIME count;
    SYSTEMTIME checked;
    // The round trip both validates the date and fills in its weekday.
    if (!SystemTimeToFileTime(&day, &count) || !FileTimeToSystemTime(&count, &checked)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    std::u16string_view picture = texts->short_date;
    if (format != nullptr) {
        picture = format;
    } else if (kind == DATE_LONGDATE) {
        picture = texts->long_date;
    }
    // The numbers come from the date as given, and only the weekday from the checked copy.
    return deliver(format_date(picture, shown, checked.wDayOfWeek, *texts), text, size);
}
