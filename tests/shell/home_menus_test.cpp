// The home screen's secondary forms as the user meets them in the real shell: the Plus menu and
// its Language and Skin lists, the profile menu, the About form and the gesture tutorial, driven
// by the pen and the keys through ce-device and compared with golden pictures pixel by pixel.
#include "ce/shell/sound.h"
#include "platform/registry.h"
#include "tests/shell/home_screen_device.h"
#include "tests/support/skin_file_builder.h"
#include "tests/support/user_language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace shell_test;

constexpr const char* settings_key = "HKEY_CURRENT_USER\\Software\\TALO\\Hearthpane";
constexpr const char* sounds_key = "HKEY_CURRENT_USER\\ControlPanel\\Sounds\\All";

// The page these tests start with: the Plus icon, then the profile icon.
const std::vector<Icon> menu_layout = {{0, u"plus"}, {0, u"profile"}};
const Spot plus_icon = slot_middle(0);
const Spot profile_icon = slot_middle(1);

// The popup menu of the default skin at 480 x 640: its list starts at 84, the Plus menu's four
// buttons take 120 (two rows of two), every other row 68.
Spot menu_row(int row) {
    return {240, 84 + 68 * row + 34};
}
Spot plus_menu_row(int row) {
    return {240, 84 + 120 + 68 * row + 34};
}
// The top left of the four buttons.
const Spot about_button{128, 114};
// The back button in the title bar of the About form and the tutorial.
const Spot title_back{68, 32};

// The processes whose program lies in the device root.
std::vector<int> device_processes(const std::filesystem::path& root) {
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::error_code link_error;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", link_error).string();
        if (!link_error && exe.rfind(root.string() + "/", 0) == 0) {
            found.push_back(std::stoi(entry.path().filename().string()));
        }
    }
    return found;
}

std::u16string registry_text(const char* key, const char16_t* name) {
    std::u16string text;
    reg_get_string(key, name, text);
    return text;
}

class HomeMenus : public HomeScreenDevice {
protected:
    HomeMenus()
        : HomeScreenDevice("home_menus", "HP_MENU_SHOTS") {
        test::put_file(pages_file(), pages_bytes(menu_layout));
        EXPECT_TRUE(reg_set_dword(sounds_key, u"SoundType", SND_SOUNDTYPE_ON));
    }

    // The pen put down and lifted there (or the key pressed), then the frames left to come to
    // rest once the shell has drawn what the tap changed.
    void tap_and_rest(const test::SpawnedProcess& shell, Spot at) {
        const std::uint64_t before = presented_at(shell);
        tap(at);
        EXPECT_TRUE(eventually([&] { return presented_at(shell) != before; }));
        wait_for_rest(shell);
    }
    void key_and_rest(const test::SpawnedProcess& shell, const std::string& name) {
        const std::uint64_t before = presented_at(shell);
        ASSERT_EQ(run_tool({"key", name}), 0);
        EXPECT_TRUE(eventually([&] { return presented_at(shell) != before; }));
        wait_for_rest(shell);
    }
    static std::uint64_t presented_at(const test::SpawnedProcess& shell) {
        const auto frame = ce::read_published_frame(shell.pid());
        return frame ? frame->presented_at_ns : 0;
    }

    // A second skin "nightly" beside the default one: the default skin's compiled file with its
    // wallpaper's picture renamed, and that picture with red and blue swapped, so that its home
    // screen looks different while every template stays the default skin's.
    void install_nightly_skin() {
        const std::filesystem::path folder = device.host("Program Files/Hearthpane/skins/bin");
        std::string skin = test::file_contents(folder / "default.skin");
        const std::u16string from = u"default_background";
        const std::u16string to = u"nightly_background";
        const std::string from_bytes(reinterpret_cast<const char*>(from.data()), from.size() * 2);
        const std::string to_bytes(reinterpret_cast<const char*>(to.data()), to.size() * 2);
        std::size_t renamed = 0;
        for (auto at = skin.find(from_bytes); at != std::string::npos;
             at = skin.find(from_bytes, at)) {
            skin.replace(at, from_bytes.size(), to_bytes);
            ++renamed;
        }
        ASSERT_GT(renamed, 0u);
        test::put_file(folder / "nightly.skin", skin);

        // A 16-bit picture of 5-6-5 bit fields; its pixels start where the header says.
        std::string picture = test::file_contents(folder / "default_background.bmp");
        ASSERT_GT(picture.size(), 66u);
        std::uint32_t offset = 0;
        for (int i = 3; i >= 0; --i) {
            offset = offset << 8 | static_cast<unsigned char>(picture[10 + i]);
        }
        for (std::size_t at = offset; at + 1 < picture.size(); at += 2) {
            const unsigned pixel = static_cast<unsigned char>(picture[at]) |
                                   static_cast<unsigned char>(picture[at + 1]) << 8;
            const unsigned swapped = (pixel & 0x1F) << 11 | (pixel & 0x07E0) | pixel >> 11;
            picture[at] = static_cast<char>(swapped & 0xFF);
            picture[at + 1] = static_cast<char>(swapped >> 8);
        }
        test::put_file(folder / "nightly_background.bmp", picture);
    }

    // A second skin "zbroken", listed after the default one: the default skin's compiled file
    // without the task switcher's template.
    void install_skin_without_form_task() {
        const std::filesystem::path folder = device.host("Program Files/Hearthpane/skins/bin");
        const std::string skin = test::file_contents(folder / "default.skin");
        const std::string broken = test::without_element(skin, u"FormTask");
        ASSERT_NE(broken, skin);
        test::put_file(folder / "zbroken.skin", broken);
    }

    test::UserLanguage language{"en_US.UTF-8"};
};

// The sound type the model reads the sound mode from.
SND_SOUNDTYPE sound_type() {
    SNDFILEINFO info{};
    EXPECT_EQ(SndGetSound(SND_EVENT_ALL, &info), S_OK);
    return info.sstType;
}

TEST_F(HomeMenus, ThePlusMenuOpensFromItsIconAndItsListsAreReplacedInPlace) {
    test::SpawnedProcess& shell = start_home();
    expect_shows(shell, "home");
    // With one skin installed there is no Skin row.
    tap_and_rest(shell, plus_icon);
    expect_shows(shell, "plus-menu");
    // The Language list takes the place of the Plus menu's: one shade over the home screen, and
    // one Cancel closes the whole menu.
    tap_and_rest(shell, plus_menu_row(3));
    expect_shows(shell, "language-list");
    tap_and_rest(shell, menu_row(2));
    expect_shows(shell, "home");
    // The device's Back key and Esc close the menu at either level.
    for (const char* name : {"Backspace", "Esc"}) {
        SCOPED_TRACE(name);
        tap_and_rest(shell, plus_icon);
        expect_shows(shell, "plus-menu");
        key_and_rest(shell, name);
        expect_shows(shell, "home");
        tap_and_rest(shell, plus_icon);
        tap_and_rest(shell, plus_menu_row(3));
        expect_shows(shell, "language-list");
        key_and_rest(shell, name);
        expect_shows(shell, "home");
    }
    close_home(shell);
    EXPECT_EQ(registry_text(settings_key, u"Language"), u"");
}

TEST_F(HomeMenus, RussianChosenFromTheLanguageListTranslatesTheShellAtOnceAndIsKept) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, plus_icon);
    tap_and_rest(shell, plus_menu_row(3));
    tap_and_rest(shell, menu_row(1));
    expect_shows(shell, "home-russian");
    EXPECT_EQ(registry_text(settings_key, u"Language"), u"russian");
    tap_and_rest(shell, plus_icon);
    expect_shows(shell, "plus-menu-russian");
    tap_and_rest(shell, plus_menu_row(3));
    expect_shows(shell, "language-list-russian");
    close_home(shell);
    // The next start speaks Russian although the user's language is English.
    test::SpawnedProcess& again = start_home();
    expect_shows(again, "home-russian");
    close_home(again);
}

TEST_F(HomeMenus, ASecondSkinIsOfferedAndChosenTakesEffectAtOnceAndIsKept) {
    install_nightly_skin();
    test::SpawnedProcess& shell = start_home();
    expect_shows(shell, "home");
    tap_and_rest(shell, plus_icon);
    expect_shows(shell, "plus-menu-two-skins");
    tap_and_rest(shell, plus_menu_row(4));
    expect_shows(shell, "skin-list");
    tap_and_rest(shell, menu_row(1));
    expect_shows(shell, "home-nightly");
    EXPECT_EQ(registry_text(settings_key, u"Skin"), u"nightly");
    // The forms follow the skin: the menu opens in it, with the new skin checked.
    tap_and_rest(shell, plus_icon);
    tap_and_rest(shell, plus_menu_row(4));
    expect_shows(shell, "skin-list-nightly");
    key_and_rest(shell, "Esc");
    close_home(shell);
    test::SpawnedProcess& again = start_home();
    expect_shows(again, "home-nightly");
    close_home(again);
}

// A chosen skin that lacks what one of the forms needs is refused: the shell goes on in the skin
// it had, which stays the registry's choice, so that the next start is not refused too.
TEST_F(HomeMenus, AChosenSkinThatCannotBuildEveryFormIsRefusedAndTheSkinInUseKept) {
    install_skin_without_form_task();
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, plus_icon);
    tap_and_rest(shell, plus_menu_row(4));
    tap_and_rest(shell, menu_row(1));
    expect_shows(shell, "home");
    EXPECT_NE(log().find("skin refused: no template FormTask\n"), std::string::npos) << log();
    EXPECT_EQ(registry_text(settings_key, u"Skin"), u"");
    // The forms work on in it.
    tap_and_rest(shell, plus_icon);
    expect_shows(shell, "plus-menu-two-skins");
    key_and_rest(shell, "Esc");
    expect_shows(shell, "home");
    close_home(shell);
    test::SpawnedProcess& again = start_home();
    expect_shows(again, "home");
    close_home(again);
}

TEST_F(HomeMenus, TheProfileMenuSetsTheSoundModeAndChecksTheModeSet) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, profile_icon);
    expect_shows(shell, "profile-menu-ring");
    key_and_rest(shell, "Esc");
    struct Case {
        int row;
        SND_SOUNDTYPE stored;
        const char* golden;
    };
    for (const Case& mode : {Case{1, SND_SOUNDTYPE_VIBRATE, "profile-menu-vibrate"},
                             Case{2, SND_SOUNDTYPE_NONE, "profile-menu-silent"},
                             Case{0, SND_SOUNDTYPE_ON, "profile-menu-ring"}}) {
        SCOPED_TRACE(mode.golden);
        tap_and_rest(shell, profile_icon);
        tap_and_rest(shell, menu_row(mode.row));
        EXPECT_EQ(sound_type(), mode.stored);
        // Opened again, the menu reads the mode back and checks its row.
        tap_and_rest(shell, profile_icon);
        expect_shows(shell, mode.golden);
        key_and_rest(shell, "Esc");
    }
    close_home(shell);
}

TEST_F(HomeMenus, AboutOpensFromThePlusMenuAndClosesByItsBackButton) {
    test::SpawnedProcess& shell = start_home();
    tap_and_rest(shell, plus_icon);
    tap_and_rest(shell, about_button);
    expect_shows(shell, "about");
    tap_and_rest(shell, title_back);
    expect_shows(shell, "home");
    close_home(shell);
}

// The tutorial's back button ends the whole shell: started with it, or handed it while running.
TEST_F(HomeMenus, TheTutorialShownAtStartEndsTheShellByItsBackButton) {
    test::SpawnedProcess& shell = start_home("runsplash");
    // The home form is built, though only the tutorial is shown.
    EXPECT_TRUE(wait_for_log("load FormMain fill page")) << log();
    expect_shows(shell, "tutorial");
    tap(title_back);
    EXPECT_EQ(shell.wait(20s), 0);
    EXPECT_TRUE(eventually([&] { return device_processes(device.root()).empty(); }));
}

TEST_F(HomeMenus, TheTutorialHandedToARunningShellEndsItByItsBackButton) {
    test::SpawnedProcess& shell = start_home();
    EXPECT_EQ(start_again("runsplash"), 0);
    ASSERT_TRUE(wait_for_log("on_other_instance_started1:runsplash\n")) << log();
    wait_for_rest(shell);
    expect_shows(shell, "tutorial");
    tap(title_back);
    EXPECT_EQ(shell.wait(20s), 0);
    EXPECT_TRUE(eventually([&] { return device_processes(device.root()).empty(); }));
}

} // namespace
