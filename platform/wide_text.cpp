/*
 * Converts between wide strings and 8-bit strings in the ANSI code page, and wraps the platform's
 * case mapping and character classes. widen and narrow build their result in a separate string and
 * move it into out at the end, so a failed narrow leaves out as it was. widened and narrowed are
 * the same conversions for whole texts, with the result returned by value.
 */
#include "platform/wide_text.h"

#include "ce/locale/char_class.h"
#include "ce/locale/text.h"

#include <algorithm>
#include <limits>

const char* widen(std::u16string& out, const char* first, const char* last) {
    const auto length = static_cast<std::size_t>(last - first);
    std::u16string converted(length, u'\0');
    // The code page has one unit per byte, so the range converts in pieces the call can take.
    constexpr std::size_t piece = std::numeric_limits<int>::max();
    for (std::size_t done = 0; done < length; done += piece) {
        const auto count = static_cast<int>(std::min(piece, length - done));
        MultiByteToWideChar(CP_ACP, 0, first + done, count, converted.data() + done, count);
    }
    out = std::move(converted);
    return last;
}

const char16_t* narrow(std::string& out, const char16_t* first, const char16_t* last) {
    const auto length = static_cast<std::size_t>(last - first);
    // WideCharToMultiByte treats a length of 0 as an error, so the empty range is settled here as
    // a success.
    if (length == 0) {
        out.clear();
        return last;
    }
    // A greater length would not survive the cast to int.
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    // The string keeps this length whatever count the call returns: an e followed by U+0301 fills
    // one byte, and the second stays 0.
    std::string converted(length, '\0');
    if (WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, first, static_cast<int>(length),
                            converted.data(), static_cast<int>(length), nullptr, nullptr) == 0) {
        return nullptr;
    }
    out = std::move(converted);
    return last;
}

const char16_t* assign_wide(std::u16string& out, const char16_t* first, const char16_t* last) {
    out.assign(first, last);
    return last;
}

const char* assign_narrow(std::string& out, const char* first, const char* last) {
    out.assign(first, last);
    return last;
}

std::u16string widened(std::string_view text) {
    std::u16string out;
    widen(out, text.data(), text.data() + text.size());
    return out;
}

std::string narrowed(std::u16string_view text) {
    std::string out;
    // The pointer can be ignored, because out is still empty after a failure.
    narrow(out, text.data(), text.data() + text.size());
    return out;
}

std::u16string to_lower(std::u16string_view text) {
    std::u16string out(text);
    // The length is passed explicitly, so a NUL inside the text does not end the mapping.
    CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
    return out;
}

std::u16string to_upper(std::u16string_view text) {
    std::u16string out(text);
    CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
    return out;
}

bool is_space(char16_t unit) {
    return ce::is_char_in_class(unit, C1_SPACE);
}

bool is_digit(char16_t unit) {
    return ce::is_char_in_class(unit, C1_DIGIT);
}
