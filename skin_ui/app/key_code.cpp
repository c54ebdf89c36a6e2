#include "skin_ui/app/key_code.h"

#include "ce/user/virtual_keys.h"
#include "platform/log.h"

#include <array>

namespace {

// The one-character names of the letter and digit keys, each with its terminator.
constexpr char letters_and_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr auto single_character_names = [] {
    std::array<std::array<char, 2>, sizeof letters_and_digits - 1> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i] = {letters_and_digits[i], '\0'};
    }
    return made;
}();

constexpr const char* letter_name(int index) {
    return single_character_names[static_cast<std::size_t>(index)].data();
}

constexpr const char* digit_name(int index) {
    return single_character_names[static_cast<std::size_t>(26 + index)].data();
}

constexpr std::array<KeyName, 66> names{{
    {KeyCode::None, "None"},
    {KeyCode::Shift, "Shift"},
    {KeyCode::Ctrl, "Ctrl"},
    {KeyCode::Alt, "Alt"},
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::Esc, "Esc"},
    {KeyCode::Enter, "Enter"},
    {KeyCode::Space, "Space"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Del, "Del"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::ContextMenu, "ContextMenu"},
    {letter_key(0), letter_name(0)},
    {letter_key(1), letter_name(1)},
    {letter_key(2), letter_name(2)},
    {letter_key(3), letter_name(3)},
    {letter_key(4), letter_name(4)},
    {letter_key(5), letter_name(5)},
    {letter_key(6), letter_name(6)},
    {letter_key(7), letter_name(7)},
    {letter_key(8), letter_name(8)},
    {letter_key(9), letter_name(9)},
    {letter_key(10), letter_name(10)},
    {letter_key(11), letter_name(11)},
    {letter_key(12), letter_name(12)},
    {letter_key(13), letter_name(13)},
    {letter_key(14), letter_name(14)},
    {letter_key(15), letter_name(15)},
    {letter_key(16), letter_name(16)},
    {letter_key(17), letter_name(17)},
    {letter_key(18), letter_name(18)},
    {letter_key(19), letter_name(19)},
    {letter_key(20), letter_name(20)},
    {letter_key(21), letter_name(21)},
    {letter_key(22), letter_name(22)},
    {letter_key(23), letter_name(23)},
    {letter_key(24), letter_name(24)},
    {letter_key(25), letter_name(25)},
    {digit_key(0), digit_name(0)},
    {digit_key(1), digit_name(1)},
    {digit_key(2), digit_name(2)},
    {digit_key(3), digit_name(3)},
    {digit_key(4), digit_name(4)},
    {digit_key(5), digit_name(5)},
    {digit_key(6), digit_name(6)},
    {digit_key(7), digit_name(7)},
    {digit_key(8), digit_name(8)},
    {digit_key(9), digit_name(9)},
    {KeyCode::CallMake, "CALL_MAKE"},
    {KeyCode::CallEnd, "CALL_END"},
    {KeyCode::Star, "*"},
    {KeyCode::Hash, "#"},
    {KeyCode::Slide, "SLIDE"},
    {KeyCode::SoftLeft, "SOFT_LEFT"},
    {KeyCode::SoftRight, "SOFT_RIGHT"},
    {KeyCode::VolumeUp, "VOLUME_UP"},
    {KeyCode::VolumeDown, "VOLUME_DOWN"},
    {KeyCode::None, nullptr},
}};

} // namespace

std::span<const KeyName> key_name_table() {
    return names;
}

const KeyName* find_key_name(KeyCode code) {
    for (const KeyName& entry : names) {
        if (entry.name == nullptr) {
            break;
        }
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

KeyCode key_code_from_vk(std::uint32_t vk) {
    if (vk >= '0' && vk <= '9') {
        return digit_key(static_cast<int>(vk - '0'));
    }
    if (vk >= 'A' && vk <= 'Z') {
        return letter_key(static_cast<int>(vk - 'A'));
    }
    switch (vk) {
    case VK_BACK:
    case VK_ESCAPE:
        return KeyCode::Backspace;
    case VK_TAB:
        return KeyCode::Tab;
    case VK_RETURN:
        return KeyCode::Enter;
    case VK_SHIFT:
        return KeyCode::Shift;
    case VK_CONTROL:
        return KeyCode::Ctrl;
    case VK_MENU:
        return KeyCode::Alt;
    case VK_SPACE:
        return KeyCode::Space;
    case VK_PRIOR:
        return KeyCode::PageUp;
    case VK_NEXT:
        return KeyCode::PageDown;
    case VK_END:
        return KeyCode::End;
    case VK_HOME:
        return KeyCode::Home;
    case VK_LEFT:
        return KeyCode::Left;
    case VK_UP:
        return KeyCode::Up;
    case VK_RIGHT:
        return KeyCode::Right;
    case VK_DOWN:
        return KeyCode::Down;
    case VK_INSERT:
        return KeyCode::Insert;
    case VK_DELETE:
        return KeyCode::Del;
    case VK_APPS:
        return KeyCode::ContextMenu;
    case VK_F1:
        return KeyCode::SoftLeft;
    case VK_F2:
        return KeyCode::SoftRight;
    case VK_F3:
        return KeyCode::CallMake;
    case VK_F4:
        return KeyCode::CallEnd;
    case VK_F6:
        return KeyCode::VolumeUp;
    case VK_F7:
        return KeyCode::VolumeDown;
    case VK_F8:
        return KeyCode::Star;
    case VK_F9:
        return KeyCode::Hash;
    default:
        return KeyCode::None;
    }
}

LogStream& operator<<(LogStream& log, KeyCode code) {
    if (const KeyName* entry = find_key_name(code)) {
        log << entry->name;
    }
    return log;
}
