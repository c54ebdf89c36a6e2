/*
 * Converts text between UTF-16 and the byte code pages Windows-1252 and UTF-8, and changes the
 * case of buffers in place. Both conversions follow one path: settle the input length, check the
 * arguments allowed for the code page, build the whole result in a string, then copy it out or
 * report its size. A buffer that is too small is therefore never partly written.
 */
#include "ce/locale/text.h"

#include "ce/kernel/last_error.h"
#include "ce/locale/case_mapping.h"
#include "ce/locale/utf8.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Units of the bytes 0x80-0x9F in Windows-1252. The five bytes the code page leaves undefined
// map to the C1 control of the same value, so that every byte survives a round trip.
constexpr std::array<char16_t, 32> cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80-0x9F a Windows-1252 byte equals its Unicode value; inside, 0x80 becomes 0x20AC.
char16_t unit_of_byte(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? cp1252_high[byte - 0x80] : static_cast<char16_t>(byte);
}

// The inverse of unit_of_byte, or nothing when the code page lacks the unit. Units 0x80-0x9F go
// through the table too: 0x0081 is in it and gives 0x81, while 0x0080 is not and gives nothing.
std::optional<unsigned char> byte_of_unit(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<unsigned char>(unit);
    }
    for (std::size_t i = 0; i < cp1252_high.size(); ++i) {
        if (cp1252_high[i] == unit) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// The letters of Windows-1252 that Unicode decomposes into a base letter and one combining mark.
struct Composite {
    char16_t base;
    char16_t mark;
    // The byte of the letter and its mark combined, so two units become one byte.
    unsigned char byte;
};

constexpr char16_t grave = 0x0300, acute = 0x0301, circumflex = 0x0302, tilde = 0x0303,
                   diaeresis = 0x0308, ring = 0x030A, caron = 0x030C, cedilla = 0x0327;

constexpr Composite composites[] = {
    {u'A', grave, 0xC0},      {u'A', acute, 0xC1},      {u'A', circumflex, 0xC2},
    {u'A', tilde, 0xC3},      {u'A', diaeresis, 0xC4},  {u'A', ring, 0xC5},
    {u'C', cedilla, 0xC7},    {u'E', grave, 0xC8},      {u'E', acute, 0xC9},
    {u'E', circumflex, 0xCA}, {u'E', diaeresis, 0xCB},  {u'I', grave, 0xCC},
    {u'I', acute, 0xCD},      {u'I', circumflex, 0xCE}, {u'I', diaeresis, 0xCF},
    {u'N', tilde, 0xD1},      {u'O', grave, 0xD2},      {u'O', acute, 0xD3},
    {u'O', circumflex, 0xD4}, {u'O', tilde, 0xD5},      {u'O', diaeresis, 0xD6},
    {u'U', grave, 0xD9},      {u'U', acute, 0xDA},      {u'U', circumflex, 0xDB},
    {u'U', diaeresis, 0xDC},  {u'Y', acute, 0xDD},      {u'Y', diaeresis, 0x9F},
    {u'S', caron, 0x8A},      {u'Z', caron, 0x8E},      {u'a', grave, 0xE0},
    {u'a', acute, 0xE1},      {u'a', circumflex, 0xE2}, {u'a', tilde, 0xE3},
    {u'a', diaeresis, 0xE4},  {u'a', ring, 0xE5},       {u'c', cedilla, 0xE7},
    {u'e', grave, 0xE8},      {u'e', acute, 0xE9},      {u'e', circumflex, 0xEA},
    {u'e', diaeresis, 0xEB},  {u'i', grave, 0xEC},      {u'i', acute, 0xED},
    {u'i', circumflex, 0xEE}, {u'i', diaeresis, 0xEF},  {u'n', tilde, 0xF1},
    {u'o', grave, 0xF2},      {u'o', acute, 0xF3},      {u'o', circumflex, 0xF4},
    {u'o', tilde, 0xF5},      {u'o', diaeresis, 0xF6},  {u'u', grave, 0xF9},
    {u'u', acute, 0xFA},      {u'u', circumflex, 0xFB}, {u'u', diaeresis, 0xFC},
    {u'y', acute, 0xFD},      {u'y', diaeresis, 0xFF},  {u's', caron, 0x9A},
    {u'z', caron, 0x9E},
};

// Nothing means that the pair has no single byte and its units are converted one by one.
std::optional<unsigned char> composite_byte(char16_t base, char16_t mark) {
    for (const auto& composite : composites) {
        if (composite.base == base && composite.mark == mark) {
            return composite.byte;
        }
    }
    return std::nullopt;
}

constexpr UINT windows_1252 = 1252;

bool is_ansi(UINT code_page) {
    return code_page == CP_ACP || code_page == windows_1252;
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// The input length of a call: -1 counts up to and including the NUL.
template <typename Char>
std::optional<std::size_t> input_length(const Char* text, int length) {
    // A length of 0 is an error and not an empty conversion, and -1 is the only negative value
    // accepted.
    if (text == nullptr || length == 0 || length < -1) {
        return std::nullopt;
    }
    if (length > 0) {
        // An explicit length is taken as it stands: a NUL inside does not end the text, and the
        // output is terminated only if the input included its own NUL.
        return static_cast<std::size_t>(length);
    }
    std::size_t count = 0;
    while (text[count] != 0) {
        ++count;
    }
    // With -1, "ab" counts as 3, so the NUL is converted with the text and ends the output as
    // well.
    return count + 1;
}

// Hands a finished conversion to the caller's buffer, or reports the size it needs.
template <typename Char>
int deliver(const std::basic_string<Char>& converted, Char* destination, int size) {
    // A size of 0 returns before the destination is touched, which is why it may be null then.
    if (size == 0) {
        return static_cast<int>(converted.size());
    }
    if (converted.size() > static_cast<std::size_t>(size)) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(destination, converted.data(), converted.size() * sizeof(Char));
    return static_cast<int>(converted.size());
}

// Only ever sets used_default to true, so the caller must start it at false. With the composite
// check 'e' followed by 0x0301 becomes the one byte 0xE9; without it the result is 'e' and the
// default character.
std::string to_ansi(std::u16string_view text, DWORD flags, char default_char, bool& used_default) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((flags & WC_COMPOSITECHECK) != 0 && i + 1 < text.size()) {
            if (auto byte = composite_byte(text[i], text[i + 1])) {
                out.push_back(static_cast<char>(*byte));
                // Steps over the mark, which has been consumed with its base letter.
                ++i;
                continue;
            }
        }
        if (auto byte = byte_of_unit(text[i])) {
            out.push_back(static_cast<char>(*byte));
        } else {
            // Substitution works by unit, so a surrogate pair yields two default characters.
            out.push_back(default_char);
            used_default = true;
        }
    }
    return out;
}

} // namespace

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_length, LPSTR bytes,
                        int byte_size, LPCSTR default_char, LPBOOL used_default_char) {
    const auto length = input_length(wide, wide_length);
    if (!length || byte_size < 0 || (byte_size > 0 && bytes == nullptr)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::u16string_view text(wide, *length);
    if (is_ansi(code_page)) {
        if ((flags & ~WC_COMPOSITECHECK) != 0) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        bool used_default = false;
        // Only the first byte of the caller's default string is used, and '?' stands in when there
        // is none.
        const std::string converted =
            to_ansi(text, flags, default_char ? default_char[0] : '?', used_default);
        // Reported before the copy, so the caller learns of a substitution even when asking for
        // the size or passing a short buffer.
        if (used_default_char != nullptr) {
            *used_default_char = used_default ? TRUE : FALSE;
        }
        return deliver(converted, bytes, byte_size);
    }
    if (code_page == CP_UTF8) {
        // The default character and its report belong to the Windows-1252 path; passing either one
        // with UTF-8 is an error.
        if (flags != 0 || default_char != nullptr || used_default_char != nullptr) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        return deliver(ce::to_utf8(text), bytes, byte_size);
    }
    return fail(ERROR_INVALID_PARAMETER);
}

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_length, LPWSTR wide,
                        int wide_size) {
    const auto length = input_length(bytes, byte_length);
    if (!length || wide_size < 0 || (wide_size > 0 && wide == nullptr)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const std::string_view text(bytes, *length);
    if (is_ansi(code_page)) {
        // MB_PRECOMPOSED is accepted but changes nothing, as each byte maps to a single unit
        // anyway.
        if ((flags & ~MB_PRECOMPOSED) != 0) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        std::u16string converted;
        converted.reserve(text.size());
        for (const char byte : text) {
            // One unit per byte, so the size reported equals the input length.
            converted.push_back(unit_of_byte(static_cast<unsigned char>(byte)));
        }
        return deliver(converted, wide, wide_size);
    }
    if (code_page == CP_UTF8) {
        if (flags != 0) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        return deliver(ce::from_utf8(text), wide, wide_size);
    }
    return fail(ERROR_INVALID_PARAMETER);
}

// Works in place, which is possible because each unit maps to exactly one unit. The length alone
// ends the loop: a NUL maps to itself and the units after it are changed too.
DWORD CharLowerBuffW(LPWSTR text, DWORD length) {
    if (text == nullptr) {
        return 0;
    }
    for (DWORD i = 0; i < length; ++i) {
        text[i] = ce::to_lower_unit(text[i]);
    }
    return length;
}

// Follows the same rules as CharLowerBuffW, including the return of 0 for a null text.
DWORD CharUpperBuffW(LPWSTR text, DWORD length) {
    if (text == nullptr) {
        return 0;
    }
    for (DWORD i = 0; i < length; ++i) {
        text[i] = ce::to_upper_unit(text[i]);
    }
    return length;
}
