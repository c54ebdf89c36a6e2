// The program's key numbering, its key-name table and the mapping from the device's virtual keys.
// The names are what the log writes for key messages and what a button's "bind_key" names.
#pragma once

#include <cstdint>
#include <span>

class LogStream;

enum class KeyCode : std::int32_t {
    None = 0,
    Shift,
    Ctrl,
    Alt,
    Left,
    Right,
    Up,
    Down,
    Esc,
    Enter,
    Space,
    Backspace,
    Del,
    Insert,
    Home,
    End,
    PageDown,
    PageUp,
    Tab,
    ContextMenu,
    A = 20, // A to Z: 20-45
    Z = 45,
    Digit0 = 46, // 0 to 9: 46-55
    Digit9 = 55,
    Star = 56,
    Hash = 57,
    CallMake = 58,
    CallEnd = 59,
    Slide = 60,
    SoftLeft = 61,
    SoftRight = 62,
    VolumeUp = 63,
    VolumeDown = 64,
};

// The letter or digit keys by offset: letter_key(0) is A, digit_key(9) is 9.
constexpr KeyCode letter_key(int index) {
    return static_cast<KeyCode>(static_cast<std::int32_t>(KeyCode::A) + index);
}
constexpr KeyCode digit_key(int index) {
    return static_cast<KeyCode>(static_cast<std::int32_t>(KeyCode::Digit0) + index);
}

struct KeyName {
    KeyCode code;
    const char* name; // null in the entry that ends the table
};

// Every key with its name, in code order except that CALL_MAKE and CALL_END come before * and #;
// the last entry has no name.
std::span<const KeyName> key_name_table();
// The table's entry for the code (searched from the start), or null when the code has no name.
const KeyName* find_key_name(KeyCode code);

// The key of a virtual key; None for every key the program has no code for. Esc and SLIDE never
// come from a virtual key: the escape key reads as Backspace.
KeyCode key_code_from_vk(std::uint32_t virtual_key);

// The key's name; nothing for a code without one.
LogStream& operator<<(LogStream& log, KeyCode code);
