/*
 * Drives buttons the way a running form does: pen and key events go into a form loaded from a
 * built skin, and the results are read from the drawn pixels and from a listener. The fixture
 * loads two buttons, one with a coloured child for its states and one without, and attaches the
 * listener to the first. Tests then compare the exact order of "drag", "press" and "click" calls.
 * A press and its release both arrive as "press", so the cancelled flag and a following "click"
 * tell how the press ended.
 */
#include "tests/skin_ui/nodes/node_skin.h"

#include <string>
#include <vector>

namespace {

using test::blue;
using test::green;
using test::ground;
using test::HeardListener;
using test::inside;
using test::pen;
using test::red;
using test::SkinElementSource;
using test::SkinFileBuilder;

// A false first_press stands for the keyboard repeating a key that is held down.
KeyEvent key(KeyCode code, bool down, bool first_press = true) {
    return KeyEvent{code, down, first_press};
}

// A 40 x 30 form with the button "ok" at (10, 10), 20 x 10, bound to Enter and captioned "OK",
// and a button "plain" at (30, 20) with an unknown key name and no state children.
class ButtonNodeTest : public test::NodeSkin {
protected:
    void SetUp() override {
        NodeSkin::SetUp();
        const SkinElementSource ok = typed(u"button", u"ok")
                                         .string(u"anchor_x", s(u"MIN_SIDE"))
                                         .string(u"anchor_y", s(u"MIN_SIDE"))
                                         .point(u"border_min", 10, 10)
                                         .point(u"design_size", 20, 10)
                                         .string(u"bind_key", s(u"Enter"))
                                         .string(u"text", s(u"OK"))
                                         .child(swatch(u"#normal", red))
                                         .child(swatch(u"#pressed", green))
                                         .child(swatch(u"#disabled", blue))
                                         .child(typed(u"caption", u"#text"));
        const SkinElementSource plain = typed(u"button", u"plain")
                                            .string(u"anchor_x", s(u"MIN_SIDE"))
                                            .string(u"anchor_y", s(u"MIN_SIDE"))
                                            .point(u"border_min", 30, 20)
                                            .point(u"design_size", 5, 5)
                                            .string(u"bind_key", s(u"enter"));
        load_form(SkinFileBuilder().element(u"Buttons", SkinElementSource().child(ok).child(plain)),
                  u"Buttons", {40, 30});
        // The listener is attached after loading, so heard holds only what a test itself causes.
        button = &node<ButtonNode>(u"ok");
        button->set_listener(&heard);
    }

    // The form with the ok button in the colour and the plain one drawing nothing.
    void expect_button_colour(std::uint16_t colour) {
        // The whole picture is compared: x 10 to 29 and y 10 to 19 must have the colour, and a
        // stray pixel elsewhere, the plain button's included, fails the test.
        test::expect_pixels(*draw(ground), [colour](int x, int y) {
            return inside(x, y, 10, 10, 20, 10) ? colour : ground;
        });
    }

    ButtonNode* button = nullptr;
    HeardListener heard;
};

TEST_F(ButtonNodeTest, LoadingFindsTheStatesKeyAndCaption) {
    EXPECT_EQ(button->bind_key(), KeyCode::Enter);
    EXPECT_EQ(button->caption(), u"OK");
    EXPECT_EQ(node<test::CaptionNode>(u"#text").text, u"OK");
    // Key names match exactly: "enter" names no key.
    EXPECT_EQ(node<ButtonNode>(u"plain").bind_key(), KeyCode::None);
    // Sent straight to the plain button, because the form would also offer Enter to the ok button,
    // which takes it.
    EXPECT_FALSE(node<ButtonNode>(u"plain").key(key(KeyCode::Enter, true)));
    expect_button_colour(red);
}

TEST_F(ButtonNodeTest, APenPressShowsPressedAndAReleaseInsideClicks) {
    form.pointer_button(pen(12, 11, true));
    expect_button_colour(green);
    // The plain button covers x 30 to 34 and y 20 to 24, so this point is just past it and no
    // button lies under the pen.
    form.pointer_move(pen(35, 25, true)); // away from the button: still pressed
    expect_button_colour(green);
    form.pointer_move(pen(14, 12, true));
    form.pointer_button(pen(15, 13, false));
    expect_button_colour(red);

    // The pen going down gives "drag" and "press", the two moves give one "drag" each, and the
    // release gives "press" and "click" without a drag of its own.
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"drag", "press", "drag", "drag", "press", "click"}));
    EXPECT_FALSE(heard.presses[0].cancelled);
    EXPECT_FALSE(heard.presses[1].cancelled);
    // The click carries the pen's place in the form, (15, 13), not its offset from the button's
    // corner at (10, 10).
    EXPECT_EQ(heard.clicks[0].x, 15);
    EXPECT_EQ(heard.clicks[0].y, 13);
    // Drag steps run from the previous pen position: 35 - 12 = 23, then 14 - 35 = -21. Entry 0
    // belongs to the press itself.
    EXPECT_EQ(heard.drags[1].dx, 23);
    EXPECT_EQ(heard.drags[2].dx, -21);
}

TEST_F(ButtonNodeTest, ReleasesThatDoNotClick) {
    // disable_first disables the button between press and release; cancelled is the flag expected
    // on the second "press" call.
    struct Case {
        const char* what;
        PointerEvent release;
        bool disable_first;
        bool cancelled;
    };
    // The last two releases lie inside the button, so the lost capture or the disabling alone must
    // stop the click. A release outside ends the press without marking it cancelled.
    const Case cases[] = {
        {"outside", pen(35, 25, false), false, false},
        {"capture lost", pen(15, 13, false, true), false, true},
        {"disabled while pressed", pen(15, 13, false), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning keeps the address of heard, so the button's listener pointer stays valid.
        // Enabling again undoes what an earlier case may have left, so the cases can stand in any
        // order.
        heard = HeardListener();
        button->set_enabled(true);
        form.pointer_button(pen(12, 11, true));
        if (c.disable_first) {
            button->set_enabled(false);
            expect_button_colour(blue);
        }
        form.pointer_button(c.release);
        // Disabling and the release that follows give one closing "press" between them, not two.
        EXPECT_EQ(heard.events, (std::vector<std::string>{"drag", "press", "press"}));
        ASSERT_EQ(heard.presses.size(), 2u);
        EXPECT_EQ(heard.presses[1].cancelled, c.cancelled);
        EXPECT_FALSE(button->pressed());
    }
}

TEST_F(ButtonNodeTest, ALostCaptureNeverClicks) {
    // The button sits where a release without a position claims to be.
    button->set_border_min({0, 0});
    // The layout moves the button from (10, 10) to the corner; without it the press at (1, 1)
    // would miss.
    relayout();
    form.pointer_button(pen(1, 1, true));
    // Hiding the form ends the capture it holds.
    form.set_visible(false);
    // Hiding alone ends the press, before a release arrives; the late release below must add
    // neither a call nor a click.
    EXPECT_FALSE(button->pressed());
    form.pointer_button(pen(1, 1, false));
    form.set_visible(true);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"drag", "press", "press"}));
    ASSERT_EQ(heard.presses.size(), 2u);
    EXPECT_TRUE(heard.presses[1].cancelled);
    EXPECT_EQ(form.capture(), nullptr);
}

TEST_F(ButtonNodeTest, AButtonHiddenUnderThePenNeverClicks) {
    form.pointer_button(pen(12, 11, true));
    button->set_visible(false);
    EXPECT_FALSE(button->pressed());
    // Shown again before the release, so the pen comes up inside a visible button and only the
    // press that hiding ended can prevent the click.
    button->set_visible(true);
    // The form still sends the release to the button it gave the pen.
    form.pointer_button(pen(12, 11, false));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"drag", "press", "press"}));
    ASSERT_EQ(heard.presses.size(), 2u);
    EXPECT_TRUE(heard.presses[1].cancelled);
    expect_button_colour(red);
}

TEST_F(ButtonNodeTest, TheBoundKeyPressesAndClicksAtTheCentre) {
    EXPECT_FALSE(form.key(key(KeyCode::Space, true)));
    EXPECT_TRUE(form.key(key(KeyCode::Enter, true)));
    expect_button_colour(green);
    EXPECT_TRUE(form.key(key(KeyCode::Enter, true, false))); // auto-repeat: no new press
    EXPECT_TRUE(form.key(key(KeyCode::Enter, false)));
    expect_button_colour(red);
    // A key brings no "drag", and the repeat leaves no trace in the list although the form reports
    // it as taken.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"press", "press", "click"}));
    // The centre is 10 + 20 / 2 = 20 across and 10 + 10 / 2 = 15 down.
    EXPECT_EQ(heard.clicks[0].x, 20);
    EXPECT_EQ(heard.clicks[0].y, 15);

    // Disabled, the key still presses and releases, cancelled and without a click.
    heard = HeardListener();
    button->set_enabled(false);
    form.key(key(KeyCode::Enter, true));
    form.key(key(KeyCode::Enter, false));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"press", "press"}));
    EXPECT_TRUE(heard.presses[0].cancelled && heard.presses[1].cancelled);
    expect_button_colour(blue);
}

TEST_F(ButtonNodeTest, TheRestADragLeavesCountsInTheNextMove) {
    form.pointer_button(pen(12, 11, true));
    heard.rest_x = 3;
    form.pointer_move(pen(16, 11, true));
    // Cleared before the next move, so the 3 left over is added once: the moves give 16 - 12 = 4,
    // then 18 - 16 + 3 = 5, then 19 - 18 = 1.
    heard.rest_x = 0;
    form.pointer_move(pen(18, 11, true));
    form.pointer_move(pen(19, 11, true));
    ASSERT_EQ(heard.drags.size(), 4u);
    EXPECT_EQ(heard.drags[0].dx, 0);
    EXPECT_EQ(heard.drags[1].dx, 4);
    EXPECT_EQ(heard.drags[2].dx, 2 + 3);
    EXPECT_EQ(heard.drags[3].dx, 1);
}

TEST_F(ButtonNodeTest, TheCaptionReachesTheTextNodesOnlyWhenItChanges) {
    auto& text = node<test::CaptionNode>(u"#text");
    // Loading has already delivered the caption once, so the count is compared with its value here
    // and not with zero.
    const int before = text.texts;
    button->set_text(u"OK");
    EXPECT_EQ(text.texts, before);
    button->set_text(u"Go");
    EXPECT_EQ(text.text, u"Go");
    EXPECT_EQ(text.texts, before + 1);
}

TEST_F(ButtonNodeTest, WithoutStateChildrenNothingIsShownOrHidden) {
    auto& plain = node<ButtonNode>(u"plain");
    // The same listener now hears both buttons, but the pen at (32, 22) touches only the plain
    // one, which reports the full sequence without any state children.
    plain.set_listener(&heard);
    form.pointer_button(pen(32, 22, true));
    form.pointer_button(pen(32, 22, false));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"drag", "press", "press", "click"}));
}

} // namespace
