/*
 * Exercises the choice of skin and language at start-up and from the menus, on a scratch device
 * that stands in for the program folder and the registry. A test writes small skin or language
 * files, stores a name in the registry, calls a loader and asks Properties what arrived: the
 * number in the element "Which", or the translation of "WHO", tells which file was loaded. The
 * menu functions have two paths: a bare command fills the entry list, while a command with "#" and
 * a name switches and stores the name. Properties keeps its content between calls, so the steps
 * inside a test depend on their order.
 */
#include "skin_ui/skin/skin_choice.h"

#include "platform/registry.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"
#include "tests/support/user_language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The same key in two forms: the full path for the registry calls in the helpers, the last part
// alone for the loaders. Both must lead to one key, or a value set by choose() never reaches the
// loaders.
constexpr const char* key_path = "HKEY_CURRENT_USER\\Software\\TALO\\Hearthpane";
constexpr const char16_t* key = u"Hearthpane";

class SkinChoice : public testing::Test {
protected:
    // A skin whose template "Which" holds the integer "n", to tell skins apart; written under the
    // program's skin folder unless another folder is given.
    void write_skin(const std::string& name, int n, const std::string& folder = "") {
        const std::filesystem::path dir = folder.empty()
                                              ? device_.host("Program Files/Hearthpane/skins/bin")
                                              : device_.host(folder);
        // Does nothing for a folder that exists, so one test can write several skins in turn.
        std::filesystem::create_directories(dir);
        test::SkinFileBuilder()
            .element(u"Which", test::SkinElementSource().integer(u"n", n))
            .write(dir / (name + ".skin"));
    }
    // Language files lie in the program folder itself, not in skins/bin. The stream creates no
    // folders, so that folder must exist before the call.
    void write_language(const std::string& file, const std::string& text) {
        std::ofstream(device_.host("Program Files/Hearthpane/" + file)) << text;
    }
    // The element is dereferenced unchecked, so a skin with "Which" must be loaded first. No skin
    // here is written with -1, so the default cannot pass for a real one.
    int loaded_skin() const {
        return properties_.get_int(*properties_.find_element(u"Which"), u"n", -1);
    }
    // A failed ASSERT leaves this helper but not the calling test, which runs on with the old
    // value.
    void choose(const char16_t* value, const std::u16string& name) {
        ASSERT_TRUE(reg_set_string(key_path, value, name));
    }
    // The result of the read is ignored; a read that leaves the name alone shows as "(none)",
    // which no test stores.
    std::u16string chosen(const char16_t* value) const {
        std::u16string name = u"(none)";
        reg_get_string(key_path, value, name);
        return name;
    }

    // Declared before properties_, so the device is there first and goes last.
    test::ScratchDevice device_;
    Properties properties_;
};

TEST_F(SkinChoice, StartUpTakesTheRegistrySkinThenDefaultThenTheListing) {
    write_skin("default", 1);
    write_skin("blue", 2);
    write_skin("splash", 3);
    choose(u"Skin", u"blue");
    ASSERT_TRUE(load_startup_skin(properties_, key, u""));
    EXPECT_EQ(loaded_skin(), 2);

    // A deleted skin falls back to "default"; the registry keeps its value.
    std::filesystem::remove(device_.host("Program Files/Hearthpane/skins/bin/blue.skin"));
    // The object still holds "blue" with 2, so reading 1 below also shows that a load replaces the
    // earlier skin.
    ASSERT_TRUE(load_startup_skin(properties_, key, u""));
    EXPECT_EQ(loaded_skin(), 1);
    EXPECT_EQ(chosen(u"Skin"), u"blue");

    // Without "default", the first other skin that loads; never "splash".
    std::filesystem::remove(device_.host("Program Files/Hearthpane/skins/bin/default.skin"));
    std::ofstream(device_.host("Program Files/Hearthpane/skins/bin/broken.skin")) << "no skin";
    write_skin("green", 4);
    // A new object, so the 4 cannot be left over from an earlier load.
    Properties fresh;
    ASSERT_TRUE(load_startup_skin(fresh, key, u""));
    EXPECT_EQ(fresh.get_int(*fresh.find_element(u"Which"), u"n", -1), 4);

    // Now "splash" and the unreadable "broken" remain, and the listing accepts neither. The failed
    // load leaves the skin path empty.
    std::filesystem::remove(device_.host("Program Files/Hearthpane/skins/bin/green.skin"));
    Properties none;
    EXPECT_FALSE(load_startup_skin(none, key, u""));
    EXPECT_EQ(none.skin_path(), u"");

    // "splash" is opened by its name only.
    choose(u"Skin", u"SPLASH");
    // The file is named splash.skin, so the upper-case registry name also shows that case does not
    // matter.
    EXPECT_TRUE(load_startup_skin(none, key, u""));
}

TEST_F(SkinChoice, StartUpMayLookInAnotherFolder) {
    write_skin("default", 1);
    write_skin("default", 7, "Storage/Hearthpane/skins/bin");
    // The folder is given without skins/bin, which the loader adds. Both places hold a "default",
    // so 7 rather than 1 shows which one was searched.
    ASSERT_TRUE(load_startup_skin(properties_, key, u"\\Storage\\Hearthpane"));
    EXPECT_EQ(loaded_skin(), 7);
}

TEST_F(SkinChoice, NamesThatLeaveTheFolderAreNeverOpened) {
    write_skin("default", 1);
    // Skins a name could reach from the skin folder.
    write_skin("evil", 9, "Program Files/Hearthpane");
    write_skin("evil", 9, "Program Files/Hearthpane/skins/bin/sub");
    // The names cover both separators, a subfolder, a rooted path, a drive and a path variable.
    // From skins/bin, "../../evil" would reach the evil.skin written above, so a name used as a
    // plain path would load 9 instead of just failing.
    for (const std::u16string name :
         {u"../../evil", u"..\\..\\evil", u"sub/evil", u"\\Program Files\\Hearthpane\\evil",
          u"C:\\evil", u"%app_path%\\evil"}) {
        choose(u"Skin", name);
        // Still succeeds: a refused name counts like a missing skin and "default" is taken.
        ASSERT_TRUE(load_startup_skin(properties_, key, u""));
        EXPECT_EQ(loaded_skin(), 1) << std::string(name.begin(), name.end());

        std::vector<MenuEntry> entries;
        EXPECT_FALSE(open_skin_menu(properties_, key, u"Skin#" + name, entries, u""));
        EXPECT_EQ(loaded_skin(), 1);
    }

    write_language("english.lng", "WHO english\n");
    write_language("evil.lng", "WHO evil\n");
    // This path leaves the program folder and comes straight back to an existing evil.lng. It is
    // refused for its form, not for where it ends.
    choose(u"Language", u"../Hearthpane/evil");
    ASSERT_TRUE(load_startup_language(properties_, key));
    EXPECT_EQ(properties_.translate(u"WHO"), u"english");
}

TEST_F(SkinChoice, SeveralSkinsLeaveSplashOut) {
    write_skin("default", 1);
    // The capital shows that the exception for "splash" ignores case: two files, yet one choice.
    write_skin("Splash", 2);
    EXPECT_FALSE(has_several_skins());
    write_skin("blue", 3);
    EXPECT_TRUE(has_several_skins());

    write_language("english.lng", "A a\n");
    EXPECT_FALSE(has_several_languages());
    // Languages have no such exception, so splash.lng counts as the second one.
    write_language("splash.lng", "A a\n");
    EXPECT_TRUE(has_several_languages());
}

TEST_F(SkinChoice, TheSkinMenuListsSortedSkinsAndSwitches) {
    write_skin("default", 1);
    write_skin("blue", 2);
    write_skin("splash", 3);
    // Loaded with a capital D although the file is default.skin; the menu below must still check
    // that entry.
    ASSERT_TRUE(properties_.load_skin(u"%app_path%/skins/bin/Default.skin", ScreenInfo{}));

    std::vector<MenuEntry> entries;
    EXPECT_FALSE(open_skin_menu(properties_, key, u"Skin", entries, u"MenuCancel"));
    // Two skins and the closing Cancel entry; "splash" is not listed.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].command, u"Skin#blue");
    // Skin entries carry no text of their own, unlike those of the language menu.
    EXPECT_EQ(entries[0].text, u"");
    EXPECT_FALSE(entries[0].checked);
    EXPECT_EQ(entries[1].command, u"Skin#default");
    EXPECT_TRUE(entries[1].checked);
    EXPECT_TRUE(entries[1].enabled);
    EXPECT_FALSE(entries[1].separator);
    EXPECT_EQ(entries[2].command, u"Cancel");
    EXPECT_EQ(entries[2].style, u"MenuCancel");

    // Emptied so that the check after the switch shows that switching adds no entries.
    entries.clear();
    EXPECT_TRUE(open_skin_menu(properties_, key, u"Skin#blue", entries, u""));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(loaded_skin(), 2);
    EXPECT_EQ(chosen(u"Skin"), u"blue");
    // The loaded one again, a missing one, another command: nothing happens.
    EXPECT_FALSE(open_skin_menu(properties_, key, u"Skin#blue", entries, u""));
    EXPECT_FALSE(open_skin_menu(properties_, key, u"Skin#gone", entries, u""));
    EXPECT_FALSE(open_skin_menu(properties_, key, u"Language#blue", entries, u""));
    EXPECT_EQ(loaded_skin(), 2);
    EXPECT_EQ(chosen(u"Skin"), u"blue");
    EXPECT_TRUE(entries.empty());
}

TEST_F(SkinChoice, StartUpLanguageFallsBackThroughTheSystemLanguage) {
    test::UserLanguage russian("ru_RU.UTF-8");
    write_language("english.lng", "WHO english\n");
    write_language("russian.lng", "WHO russian\n");
    write_language("mine.lng", "WHO mine\n");
    choose(u"Language", u"mine");
    ASSERT_TRUE(load_startup_language(properties_, key));
    EXPECT_EQ(properties_.translate(u"WHO"), u"mine");

    // No gone.lng exists, so the language of the system decides, and russian.lng is there.
    choose(u"Language", u"gone");
    ASSERT_TRUE(load_startup_language(properties_, key));
    EXPECT_EQ(properties_.translate(u"WHO"), u"russian");

    // There is no german.lng, so the search goes on to "english".
    test::UserLanguage german("de_DE.UTF-8");
    ASSERT_TRUE(load_startup_language(properties_, key));
    EXPECT_EQ(properties_.translate(u"WHO"), u"english");

    // Neither the registry, still at "gone", nor the system language names mine.lng; it is taken
    // because it is the one file left.
    std::filesystem::remove(device_.host("Program Files/Hearthpane/english.lng"));
    std::filesystem::remove(device_.host("Program Files/Hearthpane/russian.lng"));
    ASSERT_TRUE(load_startup_language(properties_, key));
    EXPECT_EQ(properties_.translate(u"WHO"), u"mine");

    std::filesystem::remove(device_.host("Program Files/Hearthpane/mine.lng"));
    EXPECT_FALSE(load_startup_language(properties_, key));
}

TEST_F(SkinChoice, TheLanguageMenuShowsTheNamesAndMarksTheLoadedOne) {
    write_language("english.lng", "WHO english\n");
    write_language("Russian.lng", "WHO russian\n");
    // The case differs from Russian.lng, and the entry must be checked all the same.
    ASSERT_TRUE(properties_.load(u"%app_path%/RUSSIAN.lng"));

    std::vector<MenuEntry> entries;
    EXPECT_FALSE(open_language_menu(properties_, key, u"Language", entries, u"Cancel"));
    ASSERT_EQ(entries.size(), 3u);
    // Sorted by path as UTF-16 units: the capital first.
    EXPECT_EQ(entries[0].command, u"Language#Russian");
    EXPECT_EQ(entries[0].text, u"Russian");
    EXPECT_TRUE(entries[0].checked);
    EXPECT_EQ(entries[1].command, u"Language#english");
    EXPECT_EQ(entries[1].text, u"english");
    EXPECT_FALSE(entries[1].checked);
    EXPECT_EQ(entries[2].command, u"Cancel");

    EXPECT_TRUE(open_language_menu(properties_, key, u"Language#english", entries, u""));
    EXPECT_EQ(properties_.translate(u"WHO"), u"english");
    EXPECT_EQ(chosen(u"Language"), u"english");
    // Neither the loaded language nor one without a file switches anything, so the registry keeps
    // "english".
    EXPECT_FALSE(open_language_menu(properties_, key, u"Language#english", entries, u""));
    EXPECT_FALSE(open_language_menu(properties_, key, u"Language#french", entries, u""));
    EXPECT_EQ(chosen(u"Language"), u"english");
}

} // namespace
