// The home screen's Plus and profile menus over a real form stack and model: drilling into the
// language list in place, the sound profile set and read back, and a skin or language switch
// handing over to the reload form.
#include "shell/forms/home_menu.h"

#include "shell/home/skin_reload_form.h"
#include "skin_ui/nodes/multi_node.h"
#include "tests/shell/forms/menus_skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace menus_test;

// What the menu asked of the home form.
class HostRecord : public HomeMenuHost {
public:
    void show_about() override { calls.push_back(u"about"); }
    void show_applet_picker(const std::u16string& kind) override {
        calls.push_back(u"picker " + kind);
    }
    void show_contact_picker() override { calls.push_back(u"contacts"); }
    void show_sound_mode(int mode) override { shown_mode = mode; }

    std::vector<std::u16string> calls;
    // -1 is none of the modes the tests set, so a call that never came can't pass for mode 0.
    int shown_mode = -1;
};

class HomeMenuTest : public MenusSkin {
protected:
    // The base form lies under the menu, so a closed menu shows as top() being the base again.
    HomeMenuTest() { application->push_form(&base, false, false); }
    ~HomeMenuTest() override {
        // The forms are members of this class and die before the fixture's application, so the
        // stack must let go of them here. Taking the top each time also clears whatever a failed
        // test left open.
        while (application->form_count() > 0) {
            application->remove_form(top(), false);
        }
    }

    bool on_stack(const Element* form) const {
        for (std::size_t i = 0; i < application->form_count(); ++i) {
            if (application->form(i) == form) {
                return true;
            }
        }
        return false;
    }
    VListNode& list() { return *home.menu().list(); }
    // Works only on lists whose rows all have a "checked" child. The top level of the Plus menu is
    // not one: its first row is the button row, where find_child gives null.
    std::vector<bool> checked_rows() {
        std::vector<bool> checked;
        for (const auto& row : list().rows()) {
            checked.push_back(row->find_child(u"checked")->visible());
        }
        return checked;
    }

    Element base;
    HostRecord host;
    SkinReloadForm reload_form{*store};
    // Declared last because it is built from the host and the reload form above it.
    HomeMenu home{*store, host, reload_form};
};

TEST_F(HomeMenuTest, ThePlusMenuDrillsIntoTheLanguagesInPlaceAndCancelClosesIt) {
    home.show_plus_menu({100, 100});
    frame();
    ASSERT_EQ(top(), &home.menu());
    EXPECT_EQ(home.menu().caption()->text(), u"Home menu");
    // The first row carries the program's buttons and no text; two languages and two skins
    // bring their rows.
    EXPECT_EQ(row_texts(list()),
              (std::vector<std::u16string>{u"(no text)", u"Programs", u"Settings", u"Contacts",
                                           u"Language", u"Skin", u"Cancel"}));

    tap_row(4);
    EXPECT_EQ(application->form_count(), 2u);
    EXPECT_EQ(row_texts(list()), (std::vector<std::u16string>{u"deutsch", u"english", u"Cancel"}));
    // The fixture loaded english.lng, so the second row carries the check; Cancel has none.
    EXPECT_EQ(checked_rows(), (std::vector<bool>{false, true, false}));

    tap_row(2);
    EXPECT_FALSE(on_stack(&home.menu()));
    EXPECT_EQ(top(), &base);
    EXPECT_FALSE(on_stack(&reload_form));
}

TEST_F(HomeMenuTest, ThePlusMenuHandsItsFormsToTheHomeFormAndCloses) {
    struct Case {
        int row;
        const char16_t* call;
    };
    // tap_row presses at x = 120, which on row 0 falls inside the 200 pixel About button, hence
    // "about".
    for (const Case c : {Case{0, u"about"}, Case{1, u"picker link"}, Case{2, u"picker setting"},
                         Case{3, u"contacts"}}) {
        host.calls.clear();
        home.show_plus_menu({10, 10});
        frame();
        tap_row(c.row);
        EXPECT_EQ(host.calls, std::vector<std::u16string>{c.call});
        EXPECT_FALSE(on_stack(&home.menu())) << c.row;
    }
}

TEST_F(HomeMenuTest, ExitEndsTheShell) {
    home.show_plus_menu({10, 10});
    frame();
    MSG message{};
    // The queue must hold no quit message beforehand, or the check after the tap would prove
    // nothing.
    ASSERT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // x = 220 lies in the Exit button, which takes the right 40 of 240 pixels; y = 30 is the
    // middle of row 0.
    tap(220, list_top + row_height / 2);
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_FALSE(on_stack(&home.menu()));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(HomeMenuTest, TheProfileMenuChecksTheCurrentModeAndSetsTheChosenOne) {
    // Each pass starts from the mode the one before it set: the second must find row 1 checked and
    // the third row 2.
    for (int mode : {1, 2, 0}) {
        const int current = model->sound_mode();
        home.show_profile_menu();
        frame();
        std::vector<bool> expected(4, false);
        expected[static_cast<std::size_t>(current)] = true;
        EXPECT_EQ(checked_rows(), expected) << "mode " << current;

        // The count is taken just before the tap, so exactly one state change must come from the
        // choice itself.
        const int states = counter.states;
        tap_row(mode);
        EXPECT_EQ(model->sound_mode(), mode);
        EXPECT_EQ(host.shown_mode, mode);
        EXPECT_EQ(counter.states, states + 1);
        EXPECT_FALSE(on_stack(&home.menu()));
    }
}

TEST_F(HomeMenuTest, OnlyTheProfileNodeOpensTheProfileMenu) {
    MultiNode other;
    EXPECT_FALSE(home.on_profile_pressed(other));
    EXPECT_FALSE(on_stack(&home.menu()));
}

TEST_F(HomeMenuTest, SkinRowsShowTheirCommandUnlessTheLanguageNamesThem) {
    // This overwrites the fixture's english.lng, leaving a name for one skin only. The store has
    // to load it again before the menu opens, and "Skin#forms" then shows as its bare command.
    write_language("english", "Skin#other=The other skin\n");
    ASSERT_TRUE(store->load(u"%app_path%/english.lng"));
    home.show_plus_menu({10, 10});
    frame();
    tap_row(5);
    EXPECT_EQ(row_texts(list()),
              (std::vector<std::u16string>{u"Skin#forms", u"The other skin", u"Cancel"}));
}

TEST_F(HomeMenuTest, ASwitchOfSkinOrLanguageHandsOverToTheReloadForm) {
    struct Case {
        int plus_row;
        int choice_row;
    };
    // "Skin" then "Skin#other"; "Language" then "Language#deutsch".
    for (const Case c : {Case{5, 1}, Case{4, 0}}) {
        home.show_plus_menu({10, 10});
        frame();
        tap_row(c.plus_row);
        // Both paths are read after the drill-down and before the choice. Each case changes only
        // one of them, which is why the check below joins the two with "or".
        const std::u16string skin = store->skin_path();
        const std::u16string language = store->path();
        // Tapped without a frame, so that the reload form is still there to be seen.
        PointerEvent pen;
        pen.x = 120;
        pen.y = list_top + c.choice_row * row_height + row_height / 2;
        pen.time = pen_time += 40;
        pen.pressed = true;
        application->on_pointer_button(pen);
        pen.time = pen_time += 40;
        pen.pressed = false;
        application->on_pointer_button(pen);
        EXPECT_EQ(top(), &reload_form);
        EXPECT_FALSE(on_stack(&home.menu()));
        EXPECT_TRUE(store->skin_path() != skin || store->path() != language);

        frame();
        EXPECT_EQ(top(), &base) << "the reload form goes after its frame";
    }
    // The second case switches only the language, so the skin chosen in the first must still be in
    // place.
    EXPECT_NE(store->skin_path().find(u"other.skin"), std::u16string::npos);
    EXPECT_NE(store->path().find(u"deutsch.lng"), std::u16string::npos);
}

} // namespace
