#include "platform/number_text.h"

#include "platform/wide_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Sign, the integer digits of the largest double, the point and six decimals.
constexpr std::size_t double_text_size =
    1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 6;

// The optional blanks and sign in front of a number. Returns the position of its first digit, or
// nullptr when the range holds nothing behind them.
const char16_t* read_sign(bool& negative, const char16_t* first, const char16_t* last) {
    if (first == last) {
        return nullptr;
    }
    const char16_t* position = skip_blanks(first, last);
    if (position == last) {
        return nullptr;
    }
    negative = *position == u'-';
    if (*position == u'-' || *position == u'+') {
        ++position;
        if (position == last) {
            return nullptr;
        }
    }
    return position;
}

} // namespace

std::string format_int(int value) {
    std::array<char, std::numeric_limits<int>::digits10 + 3> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string format_double(double value) {
    std::array<char, double_text_size + 8> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 6);
    return std::string(text.data(), result.ptr);
}

const char16_t* parse_int_text(int& out, const char16_t* first, const char16_t* last) {
    bool negative = false;
    const char16_t* position = read_sign(negative, first, last);
    if (position == nullptr) {
        return nullptr;
    }
    // Unsigned arithmetic wraps where the device's int arithmetic would overflow, with the same
    // bits as the result.
    std::uint32_t value = 0;
    const char16_t* digits = position;
    while (position != last && is_digit(*position)) {
        value = value * 10u + static_cast<std::uint32_t>(*position - u'0');
        ++position;
    }
    if (position == digits) {
        return nullptr;
    }
    out = static_cast<int>(negative ? 0u - value : value);
    return position;
}

const char16_t* parse_double_text(double& out, const char16_t* first, const char16_t* last) {
    bool negative = false;
    const char16_t* position = read_sign(negative, first, last);
    if (position == nullptr) {
        return nullptr;
    }
    double value = 0.0;
    bool any_digit = false;
    while (position != last && is_digit(*position)) {
        value = value * 10.0 + (*position - u'0');
        any_digit = true;
        ++position;
    }
    if (position != last && *position == u'.') {
        ++position;
        double scale = 0.1;
        while (position != last && is_digit(*position)) {
            value = value + (*position - u'0') * scale;
            scale = scale * 0.1;
            any_digit = true;
            ++position;
        }
    }
    if (position != last && (*position == u'e' || *position == u'E')) {
        int exponent = 0;
        const char16_t* end = parse_int_text(exponent, position + 1, last);
        if (end == nullptr) {
            return nullptr;
        }
        // Zero stays zero: a large exponent would otherwise make 0 times infinity.
        if (value != 0.0) {
            value = value * std::pow(10.0, exponent);
        }
        position = end;
    }
    if (!any_digit) {
        return nullptr;
    }
    out = negative ? -value : value;
    return position;
}

bool parse_int(std::u16string_view text, int& out) {
    return parse_int_text(out, text.data(), text.data() + text.size()) != nullptr;
}

const char16_t* read_token(std::u16string& out, const char16_t* first, const char16_t* last) {
    out.clear();
    const char16_t* position = first;
    while (position != last && !is_space(*position)) {
        ++position;
    }
    out.assign(first, position);
    return position;
}

const char16_t* skip_blanks(const char16_t* first, const char16_t* last) {
    while (first != last && is_space(*first)) {
        ++first;
    }
    return first;
}
