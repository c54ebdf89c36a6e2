/*
 * Appends numbers, points and text to wide or narrow strings, converting first where the two kinds
 * differ, and hands back the same string so that calls chain from left to right.
 */
#include "platform/string_builder.h"

#include "platform/number_text.h"
#include "platform/wide_text.h"

#include <cstring>

std::u16string& operator<<(std::u16string& out, int value) {
    out += widened(format_int(value));
    return out;
}

std::u16string& operator<<(std::u16string& out, const char16_t* text) {
    out += text;
    return out;
}

std::u16string& operator<<(std::u16string& out, std::u16string text) {
    out += text;
    return out;
}

std::u16string& operator<<(std::u16string& out, const char* text) {
    std::u16string wide;
    // The end is found by the terminating NUL, so text must not be null.
    widen(wide, text, text + std::strlen(text));
    out += wide;
    return out;
}

std::string& operator<<(std::string& out, int value) {
    out += format_int(value);
    return out;
}

std::string& operator<<(std::string& out, const char* text) {
    out += text;
    return out;
}

std::string& operator<<(std::string& out, Point point) {
    out += format_int(point.x);
    out += ' ';
    out += format_int(point.y);
    return out;
}

std::string& operator<<(std::string& out, std::u16string text) {
    std::string bytes;
    // nullptr means the conversion failed, and out then stays as it was.
    if (narrow(bytes, text.data(), text.data() + text.size()) != nullptr) {
        out += bytes;
    }
    return out;
}
