// ce-device key: presses and releases one key in the window in front, as the device's keypad
// does: WM_KEYDOWN, WM_CHAR for a key that types a character, WM_KEYUP. The soft keys come as hot
// keys (WM_HOTKEY down and up), as the menu bar hands them on.
#include "command.h"

#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"
#include "ce/user/window.h"

#include <cstdio>
#include <string_view>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command key_command;
const Command key_command{
    "key", "press and release a key in the window in front",
    "key NAME\n\n"
    "Sends the key's press and release to the window in front: WM_KEYDOWN, then WM_CHAR when\n"
    "the key types a character, then WM_KEYUP. SOFT_LEFT and SOFT_RIGHT (F1, F2) come as\n"
    "WM_HOTKEY. Names: A-Z, 0-9, *, #, Enter, Space, Backspace, Esc, Tab, Shift, Ctrl, Alt,\n"
    "Left, Right, Up, Down, Home, End, PageUp, PageDown, Insert, Del, ContextMenu, SOFT_LEFT,\n"
    "SOFT_RIGHT, CALL_MAKE, CALL_END, VOLUME_UP, VOLUME_DOWN, F1-F9.",
    run};

namespace {

struct Key {
    std::string_view name;
    UINT vk;
    char16_t character; // 0: types nothing
};

constexpr Key named_keys[] = {
    {"*", VK_F8, u'*'},        {"#", VK_F9, u'#'},        {"Enter", VK_RETURN, u'\r'},
    {"Space", VK_SPACE, u' '}, {"Backspace", VK_BACK, 8}, {"Esc", VK_ESCAPE, 27},
    {"Tab", VK_TAB, u'\t'},    {"Shift", VK_SHIFT, 0},    {"Ctrl", VK_CONTROL, 0},
    {"Alt", VK_MENU, 0},       {"Left", VK_LEFT, 0},      {"Right", VK_RIGHT, 0},
    {"Up", VK_UP, 0},          {"Down", VK_DOWN, 0},      {"Home", VK_HOME, 0},
    {"End", VK_END, 0},        {"PageUp", VK_PRIOR, 0},   {"PageDown", VK_NEXT, 0},
    {"Insert", VK_INSERT, 0},  {"Del", VK_DELETE, 0},     {"ContextMenu", VK_APPS, 0},
    {"SOFT_LEFT", VK_F1, 0},   {"SOFT_RIGHT", VK_F2, 0},  {"CALL_MAKE", VK_F3, 0},
    {"CALL_END", VK_F4, 0},    {"VOLUME_UP", VK_F6, 0},   {"VOLUME_DOWN", VK_F7, 0},
    {"F1", VK_F1, 0},          {"F2", VK_F2, 0},          {"F3", VK_F3, 0},
    {"F4", VK_F4, 0},          {"F5", VK_F5, 0},          {"F6", VK_F6, 0},
    {"F7", VK_F7, 0},          {"F8", VK_F8, 0},          {"F9", VK_F9, 0},
};

bool find_key(std::string_view name, Key& key) {
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        // Letters type lower case: the device's keypad has no shift held.
        const char c = name[0];
        key = {name, static_cast<UINT>(c),
               static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)};
        return true;
    }
    for (const Key& entry : named_keys) {
        if (entry.name == name) {
            key = entry;
            return true;
        }
    }
    return false;
}

// lParam of a key message: repeat count 1; a release also has the previous-state and transition
// bits.
constexpr LPARAM key_down_lparam = 1;
constexpr LPARAM key_up_lparam = static_cast<LPARAM>(0xC0000001u);

int run(std::span<char*> args) {
    if (args.size() != 1) {
        return usage_error(key_command);
    }
    Key key{};
    if (!find_key(args[0], key)) {
        std::fprintf(stderr, "ce-device key: no key named %s\n", args[0]);
        return 2;
    }
    HWND front = GetForegroundWindow();
    if (front == nullptr) {
        std::fprintf(stderr, "ce-device key: no window is in front\n");
        return 1;
    }
    bool sent = true;
    if (key.vk == VK_F1 || key.vk == VK_F2) {
        sent = PostMessageW(front, WM_HOTKEY, key.vk, MAKELPARAM(0, static_cast<WORD>(key.vk))) &&
               PostMessageW(front, WM_HOTKEY, key.vk,
                            MAKELPARAM(MOD_KEYUP, static_cast<WORD>(key.vk)));
    } else {
        sent = PostMessageW(front, WM_KEYDOWN, key.vk, key_down_lparam);
        if (sent && key.character != 0) {
            sent = PostMessageW(front, WM_CHAR, key.character, key_down_lparam);
        }
        sent = sent && PostMessageW(front, WM_KEYUP, key.vk, key_up_lparam);
    }
    if (!sent) {
        std::fprintf(stderr, "ce-device key: the window in front did not take the key\n");
        return 1;
    }
    return 0;
}

} // namespace
} // namespace ce_device
