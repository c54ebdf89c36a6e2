// The Application's form stack on a real window and headless display: pushes and removals,
// popups over the dimmed form below, the fade stepping per painted frame, page transitions, input
// for the top form only, and the frame loop painting nothing while idle.
#include "ce/display/frame_file.h"
#include "ce/locale/time.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/wide_text.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/game_base.h"
#include "skin_ui/motion/transition.h"
#include "skin_ui/motion/transition_factory.h"
#include "skin_ui/node/element.h"
#include "skin_ui/nodes/edit_node.h"
#include "skin_ui/raster/dim_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/text/font_description.h"
#include "skin_ui/text/font_ref.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int screen_width = 48;
constexpr int screen_height = 32;

// A form in one colour: the whole of it, or only a box in its middle (a popup's panel), so that
// what lies behind shows around the box. It records what reaches it.
class ColourForm : public Element {
public:
    explicit ColourForm(std::uint16_t colour, bool box_only = false)
        : colour_(colour)
        , box_only_(box_only) {}

    void draw(const SurfaceView& target, Point offset) override {
        ++draws;
        if (box_only_) {
            target.fill({offset.x + width() / 4, offset.y + height() / 4},
                        {width() / 2, height() / 2}, SolidFillOp(colour_));
        } else {
            target.fill(offset, size(), SolidFillOp(colour_));
        }
    }
    void tick(double dt) override {
        ticks.push_back(dt);
        Element::tick(dt);
    }
    bool key(const KeyEvent& event) override {
        keys.push_back(event.code);
        return true;
    }
    bool pointer_button(const PointerEvent& event) override {
        presses.push_back(event.pressed);
        return true;
    }
    void pointer_move(const PointerEvent& event) override { moves.push_back(event.x); }
    bool char_input(char16_t character) override {
        chars.push_back(character);
        return true;
    }

    int draws = 0;
    std::vector<double> ticks;
    std::vector<KeyCode> keys;
    std::vector<bool> presses;
    std::vector<int> moves;
    std::u16string chars;

private:
    std::uint16_t colour_;
    bool box_only_;
};

class StackListener : public ApplicationListener {
public:
    void on_form_pushed(Element* form) override { pushed.push_back(form); }
    void on_form_removed(Element* form) override { removed.push_back(form); }

    std::vector<Element*> pushed;
    std::vector<Element*> removed;
};

struct Rgb {
    std::uint8_t red, green, blue;
};

const std::uint16_t red = rgb565(255, 0, 0);
const std::uint16_t green = rgb565(0, 255, 0);
const std::uint16_t blue = rgb565(0, 0, 255);
const std::uint16_t white = rgb565(255, 255, 255);
const std::uint16_t black = rgb565(0, 0, 0);

// The pixel as DimOp leaves it at the level.
std::uint16_t dimmed(std::uint16_t pixel, std::int32_t level) {
    std::uint16_t pixels[2] = {pixel, pixel};
    DimOp(level).apply(pixels, pixels + 2);
    return pixels[0];
}

class FormStack : public testing::Test {
protected:
    // With the log on or off for the whole life of the Application.
    explicit FormStack(bool log = false) {
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", log ? 1 : 0));
        application = std::make_unique<Application>(u"Hearthpane");
        application->set_listener(&listener);
        application->enter_direct_mode(0);
        popup.set_visible(false);
        second_popup.set_visible(false);
    }

    // One frame composed into the frame surface.
    void paint() { application->paint(frame); }
    std::uint16_t at(int x, int y) const { return frame.surface()->row(y)[x]; }
    std::uint16_t corner() const { return at(0, 0); }
    std::uint16_t middle() const { return at(screen_width / 2, screen_height / 2); }
    // Ticks until the running transition has ended (at most a second).
    void finish_transition() {
        for (int i = 0; i < 10 && application->transition(); ++i) {
            application->tick(0.1);
        }
        ASSERT_EQ(application->transition(), nullptr);
    }

    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "48x32@96"};
    test::ScopedEnv screenshot{"CE_SCREENSHOT", std::nullopt};
    StackListener listener;
    std::unique_ptr<Application> application;
    RenderSurface frame{{screen_width, screen_height}};
    ColourForm first{red};
    ColourForm second{blue};
    ColourForm popup{green, true};
    ColourForm second_popup{white, true};
};

TEST_F(FormStack, TheFirstFormIsShownAtOnceWhateverAnimateSays) {
    first.set_visible(false);
    first.set_visibility_animation(create_transition(u"left"));
    application->push_form(&first, false, true);
    EXPECT_EQ(application->transition(), nullptr);
    EXPECT_TRUE(first.visible());
    EXPECT_EQ(first.size(), (Point{screen_width, screen_height}));
    EXPECT_EQ(listener.pushed, std::vector<Element*>{&first});
    paint();
    EXPECT_EQ(corner(), red);
    EXPECT_EQ(at(screen_width - 1, screen_height - 1), red);
}

TEST_F(FormStack, AnEmptyStackPaintsTheBackgroundAndTakesEveryInput) {
    frame.fill({0, 0}, {screen_width, screen_height}, SolidFillOp(white));
    paint();
    EXPECT_EQ(middle(), black);
    EXPECT_EQ(at(screen_width - 1, screen_height - 1), black);
    EXPECT_TRUE(application->on_key({KeyCode::Up, true, true}));
    EXPECT_TRUE(application->on_pointer_button({}));
    EXPECT_TRUE(application->on_char(u"a"));
}

TEST_F(FormStack, APopupDimsThePictureBehindItToHalfOverEightPaintedFrames) {
    application->push_form(&first, false, false);
    paint();
    application->push_form(&popup, true, false);
    EXPECT_FALSE(first.visible());
    EXPECT_TRUE(popup.visible());
    // The form below was captured while it still showed.
    EXPECT_EQ(application->back_surface().surface()->row(0)[0], red);

    for (int frame_number = 0; frame_number <= 8; ++frame_number) {
        ASSERT_TRUE(application->needs_repaint(true)) << frame_number;
        paint();
        EXPECT_EQ(corner(), dimmed(red, 256 - 16 * frame_number)) << frame_number;
        EXPECT_EQ(middle(), green) << frame_number;
    }
    EXPECT_EQ(application->fade_level(), 128);
    // The frame after the last one that moved the fade, then nothing.
    EXPECT_TRUE(application->needs_repaint(true));
    paint();
    EXPECT_FALSE(application->needs_repaint(true));
    EXPECT_EQ(corner(), dimmed(red, 128));
}

TEST_F(FormStack, RemovingAPopupFreesThePictureAndTheFormFadesBackToFull) {
    application->push_form(&first, false, false);
    application->push_form(&popup, true, false);
    for (int i = 0; i < 9; ++i) {
        paint();
    }
    ASSERT_TRUE(application->remove_form(&popup, true));
    EXPECT_FALSE(popup.visible());
    EXPECT_TRUE(first.visible());
    EXPECT_EQ(application->back_surface().surface_size(), (Point{0, 0}));
    EXPECT_EQ(listener.removed, std::vector<Element*>{&popup});
    for (int frame_number = 0; frame_number <= 8; ++frame_number) {
        paint();
        EXPECT_EQ(middle(), dimmed(red, 128 + 16 * frame_number)) << frame_number;
    }
    EXPECT_EQ(corner(), red);
}

TEST_F(FormStack, APopupBelowAPopupComesBackWithItsAnimationOverTheSamePicture) {
    second_popup.set_visibility_animation(create_transition(u"pop"));
    popup.set_visibility_animation(create_transition(u"pop"));
    application->push_form(&first, false, false);
    application->push_form(&popup, true, false);
    application->tick(1.0); // the popup's own animation runs to its end
    application->push_form(&second_popup, true, false);
    EXPECT_FALSE(popup.visible());
    ASSERT_NE(second_popup.visibility_animation(), nullptr);
    EXPECT_TRUE(second_popup.visibility_animation()->running());

    ASSERT_TRUE(application->remove_form(&second_popup, false));
    EXPECT_FALSE(second_popup.visible());
    EXPECT_TRUE(popup.visible());
    EXPECT_TRUE(popup.visibility_animation()->running());
    application->tick(1.0);
    for (int i = 0; i < 9; ++i) {
        paint();
    }
    // Still the first form's picture behind it.
    EXPECT_EQ(corner(), dimmed(red, 128));
    EXPECT_EQ(middle(), green);
}

// A form pushed over a popup and removed again: the popup comes back over the form the stack
// keeps hidden below it, not over whatever the back surface held.
TEST_F(FormStack, AnEditTypedIntoGivesUpTheControlBeforeTheStackTakesItsPictures) {
    // While the edit holds the native control, drawing is windowed and the client area smaller.
    auto& edit = static_cast<EditNode&>(second.add_child(std::make_unique<EditNode>()));
    const Point screen{screen_width, screen_height};
    application->push_form(&first, false, false);
    application->push_form(&popup, true, false);
    application->push_form(&second, false, false);
    application->set_focused_edit(&edit);
    ASSERT_FALSE(application->game().has_display());
    ASSERT_LT(application->client_rect().client_height, screen_height);

    // Removed back to the popup: the picture of the form below fills the whole screen again.
    ASSERT_TRUE(application->remove_form(&second, false));
    EXPECT_EQ(application->focused_edit(), nullptr);
    EXPECT_TRUE(application->game().has_display());
    EXPECT_EQ(application->back_surface().surface_size(), screen);
    std::int32_t level = application->fade_level();
    paint();
    EXPECT_EQ(at(0, screen_height - 1), dimmed(red, level));

    // A popup pushed over the editing form: the same.
    ASSERT_TRUE(application->remove_form(&popup, false));
    application->push_form(&second, false, false);
    application->set_focused_edit(&edit);
    ASSERT_FALSE(application->game().has_display());
    application->push_form(&popup, true, false);
    EXPECT_EQ(application->focused_edit(), nullptr);
    EXPECT_TRUE(application->game().has_display());
    EXPECT_EQ(application->back_surface().surface_size(), screen);
    level = application->fade_level();
    paint();
    EXPECT_EQ(at(0, screen_height - 1), dimmed(blue, level));
    ASSERT_TRUE(application->remove_form(&popup, false));
    ASSERT_TRUE(application->remove_form(&second, false));
    ASSERT_TRUE(application->remove_form(&first, false));
}

TEST_F(FormStack, RemovingAFormBackToAPopupShowsTheBaseFormBehindIt) {
    for (const bool animate : {false, true}) {
        SCOPED_TRACE(animate ? "animated" : "at once");
        second.set_visibility_animation(create_transition(u"left"));
        application->push_form(&first, false, false);
        application->push_form(&popup, true, false);
        for (int i = 0; i < 9; ++i) {
            paint();
        }
        application->push_form(&second, false, animate);
        finish_transition();
        paint();
        EXPECT_EQ(corner(), blue);

        ASSERT_TRUE(application->remove_form(&second, animate));
        EXPECT_FALSE(second.visible());
        EXPECT_TRUE(popup.visible());
        EXPECT_FALSE(first.visible());
        EXPECT_EQ(application->transition() != nullptr, animate);
        finish_transition();
        for (int i = 0; i < 9; ++i) {
            paint();
        }
        EXPECT_EQ(corner(), dimmed(red, 128));
        EXPECT_EQ(middle(), green);

        ASSERT_TRUE(application->remove_form(&popup, false));
        ASSERT_TRUE(application->remove_form(&first, false));
    }
}

TEST_F(FormStack, ARemovedFormGoesByTransitionToTheFormBelow) {
    second.set_visibility_animation(create_transition(u"left"));
    application->push_form(&first, false, false);
    application->push_form(&second, false, true);
    finish_transition();
    ASSERT_TRUE(application->remove_form(&second, true));
    ASSERT_NE(application->transition(), nullptr);
    EXPECT_EQ(application->transition()->direction(), -1);
    EXPECT_TRUE(first.visible());
    EXPECT_FALSE(second.visible());
    // The back surface went to the transition as its "from" picture.
    EXPECT_EQ(application->back_surface().surface_size(), (Point{0, 0}));
    finish_transition();
    paint();
    EXPECT_EQ(corner(), red);
}

TEST_F(FormStack, FormsAreNotTickedWhileATransitionRuns) {
    second.set_visibility_animation(create_transition(u"left"));
    application->push_form(&first, false, false);
    application->push_form(&second, false, true);
    EXPECT_TRUE(second.visible());
    EXPECT_FALSE(first.visible());
    ASSERT_NE(application->transition(), nullptr);

    application->tick(0.05);
    application->tick(0.05);
    EXPECT_TRUE(second.ticks.empty());
    EXPECT_TRUE(first.ticks.empty());
    // A transition frame: the background under the moving pictures, the first form's picture
    // still showing at one edge and the second one's at the other.
    ASSERT_NE(application->transition(), nullptr);
    paint();
    EXPECT_NE(application->transition()->progress(), 0.0);
    const std::vector<std::uint16_t> edges = {at(0, 0), at(screen_width - 1, 0)};
    EXPECT_NE(edges[0], edges[1]);
    for (const std::uint16_t pixel : edges) {
        EXPECT_TRUE(pixel == red || pixel == blue) << pixel;
    }

    // The tick that ends the transition goes on to the top form.
    finish_transition();
    EXPECT_EQ(second.ticks, std::vector<double>{0.1});
    application->tick(0.05);
    EXPECT_EQ(second.ticks, (std::vector<double>{0.1, 0.05}));
    EXPECT_TRUE(first.ticks.empty());
}

TEST_F(FormStack, ASecondPushCutsTheRunningTransitionShort) {
    second.set_visibility_animation(create_transition(u"left"));
    popup.set_visibility_animation(create_transition(u"left"));
    popup.set_visible(true);
    application->push_form(&first, false, false);
    application->push_form(&second, false, true);
    const Transition* running = application->transition();
    ASSERT_NE(running, nullptr);
    application->tick(0.05);
    application->push_form(&popup, false, true);
    ASSERT_NE(application->transition(), nullptr);
    EXPECT_EQ(application->transition()->progress(), 0.0); // a new one, from the start
    EXPECT_FALSE(second.visible());
    EXPECT_FALSE(first.visible());
}

TEST_F(FormStack, RemovingAFormBelowTheTopLeavesTheTopAndItsTransitionAlone) {
    second.set_visibility_animation(create_transition(u"left"));
    application->push_form(&first, false, false);
    application->push_form(&second, false, true);
    const Transition* running = application->transition();
    ASSERT_TRUE(application->remove_form(&first, true));
    EXPECT_EQ(application->transition(), running);
    EXPECT_FALSE(first.visible());
    EXPECT_TRUE(second.visible());
    ASSERT_EQ(application->form_count(), 1u);
    EXPECT_EQ(application->form(0), &second);
}

TEST_F(FormStack, RemovingAFormNotOnTheStackChangesNothing) {
    application->push_form(&first, false, false);
    EXPECT_FALSE(application->remove_form(&second, false));
    EXPECT_TRUE(listener.removed.empty());
    EXPECT_EQ(application->form_count(), 1u);
    // The last form leaves an empty stack and keeps its visibility.
    EXPECT_TRUE(application->remove_form(&first, false));
    EXPECT_TRUE(first.visible());
    EXPECT_EQ(application->form_count(), 0u);
}

TEST_F(FormStack, InputReachesOnlyTheTopForm) {
    application->push_form(&first, false, false);
    application->push_form(&popup, true, false);
    EXPECT_TRUE(application->on_key({KeyCode::Up, true, true}));
    PointerEvent press;
    press.pressed = true;
    press.x = 7;
    EXPECT_TRUE(application->on_pointer_button(press));
    application->on_pointer_move(press);
    EXPECT_TRUE(application->on_char(u"x"));
    EXPECT_EQ(popup.keys, std::vector<KeyCode>{KeyCode::Up});
    EXPECT_EQ(popup.presses, std::vector<bool>{true});
    EXPECT_EQ(popup.moves, std::vector<int>{7});
    EXPECT_EQ(popup.chars, u"x");
    EXPECT_TRUE(first.keys.empty());
    EXPECT_TRUE(first.presses.empty());
    EXPECT_TRUE(first.moves.empty());
    EXPECT_TRUE(first.chars.empty());
}

TEST_F(FormStack, FindBaseFormSkipsPopupsFromTheTop) {
    EXPECT_EQ(application->find_base_form(), -1);
    application->push_form(&popup, true, false);
    EXPECT_EQ(application->find_base_form(), -1);
    application->push_form(&first, false, false);
    application->push_form(&second_popup, true, false);
    EXPECT_EQ(application->find_base_form(), 1);
}

// The loop runs frames for a second of idling: the frame after the last dirty one is painted,
// then nothing, until something marks the form again.
TEST_F(FormStack, AnIdleFormPresentsNothing) {
    using clock = std::chrono::steady_clock;
    ASSERT_TRUE(application->game().has_display());
    application->push_form(&first, false, false);
    clock::time_point idle_from{};
    int draws_when_idle = 0;
    std::uint64_t presented_when_idle = 0;
    bool marked = false;
    first.ticks.clear();
    // The frames run until a second after the form went idle.
    auto frame_loop = [&] {
        for (;;) {
            application->game().frame();
            if (idle_from == clock::time_point{}) {
                if (!application->needs_repaint(true)) {
                    idle_from = clock::now();
                    draws_when_idle = first.draws;
                    presented_when_idle = ce::read_published_frame(::getpid())->presented_at_ns;
                }
                continue;
            }
            const auto idle_for = clock::now() - idle_from;
            if (!marked && idle_for > std::chrono::milliseconds(500)) {
                // One change halfway: its frame and the one after.
                first.mark_redraw();
                marked = true;
            }
            if (idle_for > std::chrono::seconds(1)) {
                return;
            }
            usleep(10000);
        }
    };
    frame_loop();
    EXPECT_EQ(first.draws, draws_when_idle + 2);
    EXPECT_GT(first.ticks.size(), 20u); // the loop kept ticking the whole time
    const auto last = ce::read_published_frame(::getpid());
    ASSERT_TRUE(last.has_value());
    EXPECT_GT(last->presented_at_ns, presented_when_idle);
}

} // namespace

namespace {

// With the log on, each painted frame carries the average frame time of the last frames in the
// top left corner, coloured by how slow they were.
class FrameOverlay : public FormStack {
protected:
    FrameOverlay()
        : FormStack(true) {}
    ~FrameOverlay() override {
        application.reset();
        ce::use_real_tick_count();
        // The log lets go of this device's file, so that the next test's log is its own.
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0);
        get_log();
    }
    // A view wider than the overlay's box, black beyond the client part that the form covers.
    void paint_wide() {
        fill_rgba(wide, {0, 0}, {200, 24}, 0, 0, 0, 255);
        application->paint(wide);
    }

    // The overlay's box as it must look over the red form: dimmed to half, with the text.
    ::testing::AssertionResult overlay_shows(const std::u16string& text, Rgb colour) {
        RenderSurface expected{{200, 24}};
        fill_rgba(expected, {0, 0}, {200, 24}, 0, 0, 0, 255);
        expected.fill({0, 0}, {screen_width, screen_height}, SolidFillOp(red));
        expected.fill({0, 0}, {150, 20}, DimOp(128));
        make_font(FontDescription(u"Tahoma", 10, 1))
            .draw_text(expected, colour.red, colour.green, colour.blue, text, {0, 0}, {160, 20}, 1,
                       1, false);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (wide.surface()->row(y)[x] != expected.surface()->row(y)[x]) {
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    RenderSurface wide{{200, 24}};
};

TEST_F(FrameOverlay, TheTextGivesTheAverageFrameTimeColouredBySpeed) {
    struct Case {
        DWORD milliseconds;
        Rgb colour;
    };
    const Case cases[] = {
        {60, {255, 64, 64}},  {45, {255, 64 + 143, 64}}, // 191 x (1 - 5 / 20), truncated
        {40, {255, 255, 64}}, {30, {64 + 95, 255, 64}},  {20, {64, 255, 64}}, {7, {64, 255, 64}}};
    application->push_form(&first, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        ce::set_test_tick_count(10000);
        first.mark_redraw();
        paint_wide();
        paint_wide(); // painted only because the one before was dirty: the history ends
        // The first frame of a new history shows the dimmed box and no text.
        first.mark_redraw();
        paint_wide();
        EXPECT_TRUE(overlay_shows(u"", c.colour));
        for (int i = 0; i < 3; ++i) {
            ce::advance_test_tick_count(c.milliseconds);
            first.mark_redraw();
            paint_wide();
        }
        const std::u16string kilopixels =
            widened(std::to_string(RenderSurface::total_pixels() / 1000));
        const std::u16string average = widened(std::to_string(c.milliseconds)) + u".0 ms ";
        EXPECT_TRUE(overlay_shows(average + kilopixels + u" Kp", c.colour));
        // A frame painted only because the previous one was dirty: in brackets.
        ce::advance_test_tick_count(c.milliseconds);
        paint_wide();
        EXPECT_TRUE(overlay_shows(u"[" + widened(std::to_string(c.milliseconds)) + u".0 ms] " +
                                      kilopixels + u" Kp",
                                  c.colour));
    }
}

} // namespace
