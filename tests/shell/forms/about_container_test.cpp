// The About form over a skin of its own: its texts in the current language, the portal logo
// chosen by language and scale, which link buttons show, what they open in the browser (a
// stand-in records it), and its back button.
#include "shell/forms/about_container.h"
#include "shell/forms/about_element_top.h"

#include "ce/locale/utf8.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "tests/shell/forms/forms_skin.h"
#include "tests/support/launch_record.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace forms_test;
using test::Launch;

// The web addresses all differ, so a recorded launch tells which button was clicked: LOGO_URL
// belongs to the portal button, TALO_LOGO_URL to the maker button and CORVANE_LOGO_URL to the
// partner button, whose name is skin_COPYRIGHT2.
constexpr const char* english = "skin_ProgramName=Hearthpane\n"
                                "Version=Version\n"
                                "skin_COPYRIGHT2=Corvane partner\n"
                                "LOGO_URL=http://portal.example/\n"
                                "TALO_LOGO_URL=https://talo.example/about\n"
                                "CORVANE_LOGO_URL=http://corvane.example/\n";

class AboutContainerTest : public FormsSkin {
protected:
    // The plain "s" and "m" logos written here are what make the portal button visible in the
    // tests that do not write logos of their own.
    AboutContainerTest() {
        application.enter_direct_mode(0);
        test::install_recorder(device, "Windows/iexplore.exe");
        load_language("english", english);
        write_portal("s");
        write_portal("m");
        load_skin(about_skin());
    }

    // Builds a new skin on every call, so the logo test can load the same layout again at another
    // dpi. "back" sits inside the panel, one level below the form, and "portal" inside its button.
    SkinFileBuilder about_skin() {
        SkinFileBuilder builder;
        SkinElementSource panel = typed(u"node", u"about_panel");
        panel.child(typed(u"vlist", u"list")).child(typed(u"button", u"back"));
        builder.element(u"About", SkinElementSource().child(panel));
        SkinElementSource portal_button = typed(u"button", u"btn_portal");
        portal_button.child(typed(u"image", u"portal"));
        SkinElementSource row;
        row.point(u"design_size", 0, 60);
        row.child(typed(u"text", u"app"))
            .child(typed(u"text", u"version"))
            .child(portal_button)
            .child(typed(u"button", u"partner"))
            .child(typed(u"button", u"talo"));
        builder.element(u"AboutElementTop", row);
        return builder;
    }

    std::filesystem::path registrator() const { return program_folder() / "registrator"; }
    // The folder is created on each call because the logo test deletes it between cases. The
    // pixels are arbitrary: only the bitmap's name is checked.
    void write_portal(const std::string& name) {
        std::filesystem::create_directories(registrator());
        test::write_bmp(registrator() / (name + ".bmp"), 4, 2, 0x1234);
    }

    // The form's one row, made and filled as its list does.
    std::unique_ptr<AboutElementTop> row(AboutContainer& about) {
        // The row belongs to the caller, not to the list. Tests take a new one after a reload
        // instead of reading the old one again, and declare it after the form so that it is
        // destroyed first.
        auto made = about.create_item(about.list(), 0);
        auto* top = dynamic_cast<AboutElementTop*>(made.release());
        EXPECT_NE(top, nullptr);
        top->index = 0;
        top->fill(about.list(), true);
        return std::unique_ptr<AboutElementTop>(top);
    }
};

TEST_F(AboutContainerTest, ShowsTheProductAndVersionInTheCurrentLanguage) {
    AboutContainer about(store, u"1.0");
    EXPECT_EQ(about.list().count(), 1);
    auto top = row(about);
    EXPECT_EQ(top->app().text(), u"Hearthpane");
    EXPECT_EQ(top->version().text(), u"Version 1.0");

    // A language without "Version" shows the key itself; a reload follows the new language.
    load_language("plain", "skin_ProgramName=Kotiruutu\n");
    // The form already exists, so it has to be told about the new language. The version line reads
    // the same in both languages, since the English value equals its key; the product name is what
    // proves the switch.
    store.send_reload_skin();
    EXPECT_EQ(about.product_name(), u"Kotiruutu");
    EXPECT_EQ(about.list().count(), 1);
    top = row(about);
    EXPECT_EQ(top->app().text(), u"Kotiruutu");
    EXPECT_EQ(top->version().text(), u"Version 1.0");
}

TEST_F(AboutContainerTest, ThePortalLogoFollowsTheLanguageAndTheScale) {
    struct Case {
        std::vector<std::string> files;
        int dpi;
        const char16_t* shown; // the picture's file name; null: the portal button is hidden
    };
    // With all four files at 192 dpi the language's own medium logo wins; with only "s" and "m"
    // the plain medium one is used. The last two cases have no "m" file of either kind, and the
    // button is hidden even at 96 dpi, where a small logo would be the one shown.
    for (const Case& c :
         {Case{{"english_s", "english_m", "s", "m"}, 192, u"english_m"},
          Case{{"english_s", "english_m"}, 96, u"english_s"}, Case{{"s", "m"}, 192, u"m"},
          Case{{"english_s"}, 96, nullptr}, Case{{"english_s", "s"}, 96, nullptr}}) {
        SCOPED_TRACE(c.files.size());
        SCOPED_TRACE(c.dpi);
        // Logos from the fixture or the previous case would otherwise serve as a fallback and show
        // a button expected to be hidden.
        std::filesystem::remove_all(registrator());
        for (const std::string& file : c.files) {
            write_portal(file);
        }
        load_skin(about_skin(), c.dpi);
        // The scale step is 0 at 96 dpi and 1 at 192. The case means nothing if the skin did not
        // load at its dpi, hence the assert.
        ASSERT_EQ(store.shift(), c.dpi == 96 ? 0 : 1);
        AboutContainer about(store, u"1.0");
        auto top = row(about);
        if (c.shown == nullptr) {
            EXPECT_FALSE(top->portal_button().visible());
            continue;
        }
        EXPECT_TRUE(top->portal_button().visible());
        // The name keeps %app_path% unexpanded and carries no ".bmp".
        EXPECT_EQ(top->portal().picture().bitmap->name(),
                  u"%app_path%/registrator/" + std::u16string(c.shown));
    }
}

TEST_F(AboutContainerTest, EachLinkOpensItsAddressInTheBrowser) {
    AboutContainer about(store, u"1.0");
    auto top = row(about);
    for (ButtonNode* button : {&top->portal_button(), &top->maker_button(), &top->partner()}) {
        EXPECT_TRUE(button->visible());
        top->on_click(*button, ButtonClick{});
    }
    auto launches = test::wait_for_launches(device, 3);
    // Launches may be recorded in any order. The program is the same in each, so the address
    // decides: "http:" sorts before "https" because ':' comes before 's', and "corvane" before
    // "portal".
    std::sort(launches.begin(), launches.end());
    EXPECT_EQ(launches, (std::vector<Launch>{{"iexplore.exe", "http://corvane.example/"},
                                             {"iexplore.exe", "http://portal.example/"},
                                             {"iexplore.exe", "https://talo.example/about"}}));
}

TEST_F(AboutContainerTest, ALinkTheLanguageDoesNotGiveIsNotShownAndOpensNothing) {
    // The partner's name without its address; no maker address; a portal address that is not a
    // web page.
    load_language("bare", "skin_COPYRIGHT2=Corvane partner\nLOGO_URL=file:\\Windows\\x.exe\n");
    AboutContainer about(store, u"1.0");
    auto top = row(about);
    EXPECT_FALSE(top->partner().visible());
    EXPECT_FALSE(top->maker_button().visible());
    // The portal button's visibility depends on its logo files, not on its address, so it stays
    // visible here although its click must open nothing.
    EXPECT_TRUE(top->portal_button().visible());
    // Clicks go straight to the handler, hidden buttons included, so the handler itself has to
    // refuse. A launch from here would show up in the comparison that ends the test.
    for (ButtonNode* button : {&top->portal_button(), &top->maker_button(), &top->partner()}) {
        top->on_click(*button, ButtonClick{});
    }
    // A language with the maker's address: its link is the one start recorded.
    load_language("maker", "TALO_LOGO_URL=https://talo.example/\nskin_COPYRIGHT2=\n"
                           "CORVANE_LOGO_URL=http://corvane.example/\n");
    store.send_reload_skin();
    top = row(about);
    EXPECT_TRUE(top->maker_button().visible());
    // The partner's address alone does not show it either.
    EXPECT_FALSE(top->partner().visible());
    top->on_click(top->maker_button(), ButtonClick{});
    EXPECT_EQ(test::wait_for_launches(device, 1),
              (std::vector<Launch>{{"iexplore.exe", "https://talo.example/"}}));
}

TEST_F(AboutContainerTest, BackRemovesTheFormAndShowsTheOneBelow) {
    Element home;
    AboutContainer about(store, u"1.0");
    application.push_form(&home, false, false);
    application.push_form(&about, false, false);
    about.on_click(*about.find_child(u"back"), ButtonClick{});
    // The count must hold before form(0) is read.
    ASSERT_EQ(application.form_count(), 1u);
    EXPECT_EQ(application.form(0), &home);
    // The stack holds plain addresses of these local forms, and the application outlives them, so
    // home is taken off before it is destroyed.
    application.remove_form(&home, false);
}

} // namespace
