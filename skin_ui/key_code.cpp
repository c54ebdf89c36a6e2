#include "skin_ui/key_code.h"

#include "ce/core/virtual_keys.h"
#include "platform/log.h"

#include <array>

namespace {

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
    {letter_key(0), "A"},
    {letter_key(1), "B"},
    {letter_key(2), "C"},
    {letter_key(3), "D"},
    {letter_key(4), "E"},
    {letter_key(5), "F"},
    {letter_key(6), "G"},
    {letter_key(7), "H"},
    {letter_key(8), "I"},
    {letter_key(9), "J"},
    {letter_key(10), "K"},
    {letter_key(11), "L"},
    {letter_key(12), "M"},
    {letter_key(13), "N"},
    {letter_key(14), "O"},
    {letter_key(15), "P"},
    {letter_key(16), "Q"},
    {letter_key(17), "R"},
    {letter_key(18), "S"},
    {letter_key(19), "T"},
    {letter_key(20), "U"},
    {letter_key(21), "V"},
    {letter_key(22), "W"},
    {letter_key(23), "X"},
    {letter_key(24), "Y"},
    {letter_key(25), "Z"},
    {digit_key(0), "0"},
    {digit_key(1), "1"},
    {digit_key(2), "2"},
    {digit_key(3), "3"},
    {digit_key(4), "4"},
    {digit_key(5), "5"},
    {digit_key(6), "6"},
    {digit_key(7), "7"},
    {digit_key(8), "8"},
    {digit_key(9), "9"},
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
