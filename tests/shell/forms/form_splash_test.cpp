// The gesture tutorial on a real form stack: its three pages made anew at every showing, its
// single place on the stack, and its back button ending the shell.
#include "shell/forms/form_splash.h"

#include "tests/shell/forms/menus_skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace menus_test;

class FormSplashTest : public MenusSkin {
protected:
    FormSplashTest() { application->push_form(&base, false, false); }
    ~FormSplashTest() override {
        while (application->form_count() > 0) {
            application->remove_form(top(), false);
        }
    }

    std::vector<std::u16string> page_texts() {
        std::vector<std::u16string> texts;
        for (const char16_t* name : {u"text", u"text1"}) {
            for (const std::u16string& text : row_texts(*splash.list(), name)) {
                if (text != u"(no text)") {
                    texts.push_back(text);
                }
            }
        }
        return texts;
    }

    Element base;
    FormSplash splash{*store};
};

TEST_F(FormSplashTest, ShowingMakesTheThreePagesWithTheirTextsAndNoMore) {
    splash.on_show();
    splash.show(true);
    frame();
    ASSERT_EQ(top(), &splash);
    EXPECT_TRUE(application->is_popup(1));
    EXPECT_EQ(splash.list()->count(), 3);
    EXPECT_EQ(page_texts(), (std::vector<std::u16string>{u"Run", u"Tip", u"Menu one"}));
    EXPECT_EQ(splash.create_item(*splash.list(), 3), nullptr);

    splash.show(false);
    frame();
    EXPECT_EQ(top(), &base);
    EXPECT_FALSE(splash.shown());
}

TEST_F(FormSplashTest, ShowingAgainMakesThePagesAnewAndPushesTheFormOnce) {
    splash.show(true);
    frame();
    ASSERT_TRUE(store->load(u"%app_path%/deutsch.lng"));
    splash.show(true);
    frame();
    EXPECT_EQ(application->form_count(), 2u);
    // Made after the language switch, the first page speaks the new language.
    EXPECT_EQ(page_texts().front(), u"Starten");
}

TEST_F(FormSplashTest, TheBackButtonEndsTheShell) {
    splash.show(true);
    frame();
    MSG message{};
    ASSERT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    tap(20, 10);
    EXPECT_FALSE(splash.shown());
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // Tapping a page does nothing.
    EXPECT_EQ(top(), &splash);
}

TEST_F(FormSplashTest, ASkinWithoutTheTemplateOrItsNodesCannotMakeTheTutorial) {
    Properties empty;
    EXPECT_THROW(FormSplash{empty}, zendro::NodeNotFoundInSkin);
}

} // namespace
