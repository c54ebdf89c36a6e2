#include "skin_ui/app/key_code.h"

#include "ce/user/virtual_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeyCode, TableNamesEveryCodeWithCallKeysBeforeStarAndHash) {
    const auto table = key_name_table();
    ASSERT_EQ(table.size(), 66u);
    EXPECT_EQ(table.back().name, nullptr);
    EXPECT_STREQ(table[0].name, "None");
    EXPECT_STREQ(table[19].name, "ContextMenu");
    EXPECT_STREQ(table[20].name, "A");
    EXPECT_STREQ(table[45].name, "Z");
    EXPECT_STREQ(table[46].name, "0");
    EXPECT_STREQ(table[55].name, "9");
    const char* tail[] = {"CALL_MAKE", "CALL_END",   "*",         "#",          "SLIDE",
                          "SOFT_LEFT", "SOFT_RIGHT", "VOLUME_UP", "VOLUME_DOWN"};
    for (std::size_t i = 0; i < std::size(tail); ++i) {
        EXPECT_STREQ(table[56 + i].name, tail[i]);
    }
    // Every code from 0 to 64 is found once, under its own number.
    for (int code = 0; code <= 64; ++code) {
        const KeyName* entry = find_key_name(static_cast<KeyCode>(code));
        ASSERT_NE(entry, nullptr) << code;
        EXPECT_EQ(static_cast<int>(entry->code), code);
    }
    EXPECT_STREQ(find_key_name(KeyCode::Star)->name, "*");
    EXPECT_STREQ(find_key_name(KeyCode::CallEnd)->name, "CALL_END");
    EXPECT_EQ(find_key_name(static_cast<KeyCode>(65)), nullptr);
    EXPECT_EQ(find_key_name(static_cast<KeyCode>(-1)), nullptr);
}

TEST(KeyCode, VirtualKeysMapAsTheDeviceSendsThem) {
    struct Case {
        std::uint32_t vk;
        KeyCode code;
    };
    const Case cases[] = {
        {VK_BACK, KeyCode::Backspace},
        {VK_ESCAPE, KeyCode::Backspace},
        {VK_TAB, KeyCode::Tab},
        {VK_RETURN, KeyCode::Enter},
        {VK_SHIFT, KeyCode::Shift},
        {VK_CONTROL, KeyCode::Ctrl},
        {VK_MENU, KeyCode::Alt},
        {VK_SPACE, KeyCode::Space},
        {VK_PRIOR, KeyCode::PageUp},
        {VK_NEXT, KeyCode::PageDown},
        {VK_END, KeyCode::End},
        {VK_HOME, KeyCode::Home},
        {VK_LEFT, KeyCode::Left},
        {VK_UP, KeyCode::Up},
        {VK_RIGHT, KeyCode::Right},
        {VK_DOWN, KeyCode::Down},
        {VK_INSERT, KeyCode::Insert},
        {VK_DELETE, KeyCode::Del},
        {'0', digit_key(0)},
        {'9', digit_key(9)},
        {'A', letter_key(0)},
        {'Z', KeyCode::Z},
        {VK_APPS, KeyCode::ContextMenu},
        {VK_F1, KeyCode::SoftLeft},
        {VK_F2, KeyCode::SoftRight},
        {VK_F3, KeyCode::CallMake},
        {VK_F4, KeyCode::CallEnd},
        {VK_F6, KeyCode::VolumeUp},
        {VK_F7, KeyCode::VolumeDown},
        {VK_F8, KeyCode::Star},
        {VK_F9, KeyCode::Hash},
        {VK_F5, KeyCode::None},
        {'a', KeyCode::None},
        {'/', KeyCode::None},
        {'@', KeyCode::None},
        {0, KeyCode::None},
        {0x10000 + 'A', KeyCode::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_code_from_vk(c.vk), c.code) << "vk " << c.vk;
    }
}

} // namespace
