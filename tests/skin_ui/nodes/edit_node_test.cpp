// Edit and label_edit nodes loaded from a small skin, with the Application (and its window) alive
// so that the native edit control really comes and goes.
#include "skin_ui/nodes/edit_node.h"

#include "ce/user/edit_control.h"
#include "ce/user/messages.h"
#include "ce/user/window_geometry.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/game_base.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/label_edit_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/message_pump.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;

// The form's size. The form starts at (0, 0), so a place in the form is the same as a place in the
// main window, which the checks on control_rect need.
constexpr Point canvas{240, 200};

// Copies the text at every change, so a test sees each step and not just the final text. It serves
// edit nodes and label_edit nodes alike.
struct HeardChanges : EditListener {
    bool on_text_changed(EditNode& node) override {
        texts.push_back(node.text());
        return true;
    }
    std::vector<std::u16string> texts;
};

class EditNodes : public testing::Test {
protected:
    // The body runs after the members are built, so the environment settings and the scratch
    // device are in place when the Application starts.
    EditNodes() { application = std::make_unique<Application>(u"Hearthpane"); }
    ~EditNodes() override {
        // The form goes first, because a dying edit node gives up the native control, and that
        // needs a living Application.
        form.reset();
        application.reset();
    }

    // Gives a text its index in the skin's string table. The size is read before the insertion, so
    // the first text gets 0 and the next new one 1; a repeated text leaves the map alone and gets
    // its old index back.
    std::uint16_t s(const std::u16string& text) {
        auto [it, added] = strings.emplace(text, static_cast<std::uint16_t>(strings.size()));
        if (added) {
            string_order.push_back(text);
        }
        return it->second;
    }
    // A node of the type placed at (x, y) with the size.
    SkinElementSource placed(const std::u16string& type, const std::u16string& id, Point at,
                             Point size) {
        // With MIN_SIDE on both axes, border_min is the distance from the parent's left and top
        // edges, so at is relative to the parent and not to the window.
        return SkinElementSource()
            .string(u"type", s(type))
            .string(u"id", s(id))
            .string(u"anchor_x", s(u"MIN_SIDE"))
            .string(u"anchor_y", s(u"MIN_SIDE"))
            .point(u"border_min", static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y))
            .point(u"design_size", static_cast<std::int16_t>(size.x),
                   static_cast<std::int16_t>(size.y));
    }
    // An edit box with white text in the test font.
    SkinElementSource edit_box(const std::u16string& id, Point at, Point size) {
        // Font 0 is the single font that load_form writes to the skin.
        return placed(u"edit", id, at, size)
            .font(u"font", 0)
            .color(u"color", 255, 255, 255)
            .string(u"halign", s(u"LEFT"));
    }
    // Loads the one-template skin and makes the form of it, laid out on the canvas.
    void load_form(const SkinElementSource& form_element) {
        SkinFileBuilder builder;
        builder.element(u"Form", form_element);
        // The map sorts by text, so the separate list keeps the order of the indexes. Every s()
        // call must come before this loop, or its index would point past the table; building the
        // element as the argument of load_form ensures that.
        for (const std::u16string& text : string_order) {
            builder.string(text);
        }
        builder.font(u"10 0 0 0 DejaVu Sans");
        // Written to the scratch device's host folder and read back below through %app_path%, so
        // the real file loader takes part.
        builder.write(device.host("Program Files/Hearthpane/skins/bin/edit.skin"));
        ScreenInfo screen;
        screen.width = 480;
        screen.height = 640;
        screen.dpi = 96;
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        ASSERT_TRUE(properties.load_skin(u"%app_path%/skins/bin/edit.skin", screen));
        form = std::make_unique<Node>();
        ASSERT_TRUE(form->load_named(properties, u"Form"));
        lay_out();
    }
    // Tests call this again after moving a node, since the new place shows only after a layout.
    void lay_out() {
        form->set_horizontal(0, canvas.x);
        form->set_vertical(0, canvas.y);
    }
    template <typename Type>
    Type& node(std::u16string_view id) {
        auto* found = dynamic_cast<Type*>(form->find_child(id));
        EXPECT_NE(found, nullptr) << "no such node";
        return *found;
    }
    // Presses and releases at one point, enough to focus an edit node or click a button. The
    // events go straight into the form and bypass the window's messages.
    void press(Point at) {
        PointerEvent event;
        event.x = at.x;
        event.y = at.y;
        event.pressed = true;
        form->pointer_button(event);
        event.pressed = false;
        form->pointer_button(event);
    }
    // Characters as the keyboard (or ce-device type) gives them to the program's window.
    void type(std::u16string_view text) {
        // Posted to the main window and not to the control, so passing the characters on is part
        // of what is tested. The final 1 is the message's repeat count.
        for (char16_t unit : text) {
            PostMessageW(application->game().main_window(), WM_CHAR, unit, 1);
        }
        // Posted messages only wait in the queue; until they are pumped, neither the control nor
        // the node has changed.
        test::pump_messages();
    }
    // Null while no edit node has the focus. The control comes and goes, so the handle is asked
    // for each time and not stored.
    HWND control() const { return application->game().edit_control(); }
    // The control's rectangle in the main window.
    RECT control_rect() const {
        // GetWindowRect answers in screen coordinates. Only the top-left corner is converted; the
        // width and height are then added to it, so a 120 x 24 control at (10, 20) gives right 130
        // and bottom 44.
        RECT rect{};
        GetWindowRect(control(), &rect);
        POINT top_left{rect.left, rect.top};
        ScreenToClient(application->game().main_window(), &top_left);
        return {top_left.x, top_left.y, top_left.x + rect.right - rect.left,
                top_left.y + rect.bottom - rect.top};
    }

    // Members are destroyed in reverse order, so the font setting and the scratch device, declared
    // ahead of application and form, outlast both.
    test::ScopedEnv pin{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "240x320@96"};
    std::unique_ptr<Application> application;
    Properties properties;
    std::unique_ptr<Node> form;
    std::map<std::u16string, std::uint16_t> strings;
    std::vector<std::u16string> string_order;
    HeardChanges heard;
};

TEST_F(EditNodes, APressGivesTheNodeTheControlAndTypingChangesItsText) {
    load_form(
        SkinElementSource()
            .child(edit_box(u"name", {10, 20}, {120, 24}).color(u"background_color", 0, 0, 128))
            .child(edit_box(u"notes", {10, 60}, {120, 48}).integer(u"wrap", 1)));
    auto& name = node<EditNode>(u"name");
    auto& notes = node<EditNode>(u"notes");
    EXPECT_EQ(name.background_color(), (Color{0, 0, 128, 255}));
    EXPECT_EQ(notes.background_color(), (Color{0, 0, 0, 255})) << "black by default";
    name.set_edit_listener(&heard);
    // Direct mode has to be on before the press; otherwise the later check that typing turns it
    // off would prove nothing.
    application->enter_direct_mode(0);
    ASSERT_TRUE(application->game().has_display());
    EXPECT_FALSE(name.has_focus()) << "unfocused after loading";
    EXPECT_EQ(control(), nullptr);

    press({15, 25});
    ASSERT_TRUE(name.has_focus());
    ASSERT_NE(control(), nullptr);
    EXPECT_FALSE(application->game().has_display()) << "windowed while typing";
    const RECT rect = control_rect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 130);
    EXPECT_EQ(rect.bottom, 44);
    type(u"Ann\r");
    EXPECT_EQ(name.text(), u"Ann") << "Enter breaks no line of a one-line field";
    // One call for each character typed, and none for the Enter that the field refuses.
    EXPECT_EQ(heard.texts, (std::vector<std::u16string>{u"A", u"An", u"Ann"}));

    // The program's own text goes into the control; the same text again touches nothing.
    name.set_text(u"Bob");
    EXPECT_EQ(test::window_text(control()), u"Bob");
    // Parks the caret after the "B", a place it would not keep if the control's text were set
    // afresh.
    SendMessageW(control(), EM_SETSEL, 1, 1);
    name.set_text(u"Bob");
    DWORD caret = 0;
    // EM_GETSEL writes the start of the selection through its first parameter; the end is not
    // asked for.
    SendMessageW(control(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 1u) << "the control was not set again";
    // Three from typing and one from the first set_text: the program's own change is reported too,
    // while the repeated text is not.
    EXPECT_EQ(heard.texts.size(), 4u);

    // Another edit node takes the control over; a wrapped one gets a multi-line control.
    press({15, 65});
    EXPECT_TRUE(notes.has_focus());
    EXPECT_FALSE(name.has_focus());
    EXPECT_EQ(control_rect().top, 60);
    type(u"x\ry");
    // Enter arrives as a carriage return, and the node keeps it as a single "\n".
    EXPECT_EQ(notes.text(), u"x\ny");
    // Losing the control does not cost the first node its text.
    EXPECT_EQ(name.text(), u"Bob");

    form->set_visible(false);
    EXPECT_EQ(control(), nullptr) << "hiding the form removes the control";
    EXPECT_FALSE(notes.has_focus());
    EXPECT_TRUE(application->game().has_display()) << "and direct drawing returns";
}

TEST_F(EditNodes, TypingStillReachesTheControlAfterTheWindowIsActivatedAgain) {
    load_form(SkinElementSource().child(edit_box(u"name", {10, 20}, {120, 24})));
    auto& name = node<EditNode>(u"name");
    press({15, 25});
    ASSERT_NE(control(), nullptr);
    // As a display's window coming back to the front does it: the window's activation, whose
    // default handling takes the keyboard focus to the window.
    HWND window = application->game().main_window();
    // Both messages are queued before the pump, so the window loses and regains activation in one
    // go, with the control in place throughout.
    PostMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
    PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    test::pump_messages();
    EXPECT_EQ(GetFocus(), control());
    type(u"Al");
    EXPECT_EQ(name.text(), u"Al");
}

TEST_F(EditNodes, TheControlFollowsTheNodeThroughLayoutsAndGoesWithIt) {
    load_form(SkinElementSource().child(
        placed(u"node", u"box", {0, 0}, {240, 200}).child(edit_box(u"e", {10, 20}, {100, 24}))));
    press({15, 25});
    ASSERT_NE(control(), nullptr);
    // Only the parent box moves; the edit node's own border stays (10, 20), so the control can
    // follow only if the layout passes the change down. The expected corner is 30 + 10 = 40 and 40
    // + 20 = 60.
    form->child(0).set_border_min({30, 40});
    lay_out();
    const RECT rect = control_rect();
    EXPECT_EQ(rect.left, 40) << "the box's new place and the edit's own border";
    EXPECT_EQ(rect.top, 60);

    form->child(0).delete_children();
    EXPECT_EQ(control(), nullptr) << "a destroyed node takes the control away";
    // The Application must forget the node as well, or it would keep a pointer to a destroyed
    // object.
    EXPECT_EQ(application->focused_edit(), nullptr);
}

TEST_F(EditNodes, ALabelEditShowsItsHintWhileEmptyAndItsClearButtonWhileNot) {
    // Children are placed relative to the label at (10, 20). The edit and the hint share one
    // rectangle, 170 wide, and the clear button fills the last 30, so on the form it covers x 180
    // to 209 and y 20 to 49.
    load_form(
        SkinElementSource().child(placed(u"label_edit", u"search", {10, 20}, {200, 30})
                                      .string(u"text", s(u"search_hint"))
                                      .child(edit_box(u"#edit", {0, 0}, {170, 30}))
                                      .child(placed(u"text", u"#text", {0, 0}, {170, 30}))
                                      .child(placed(u"button", u"clear", {170, 0}, {30, 30}))));
    auto& label = node<LabelEditNode>(u"search");
    label.set_listener(&heard);
    ASSERT_NE(label.clear(), nullptr);
    EXPECT_EQ(label.hint()->text(), u"search_hint") << "a key the language lacks shows the key";
    EXPECT_TRUE(label.hint()->visible());
    EXPECT_FALSE(label.clear()->visible());

    // The hint occupies the same spot and is visible, yet the press has to end up at the edit.
    press({15, 25});
    type(u"a");
    EXPECT_EQ(label.edit()->text(), u"a");
    EXPECT_FALSE(label.hint()->visible()) << "the first character hides the hint";
    EXPECT_TRUE(label.clear()->visible());

    press({195, 35}); // a tap on the clear button
    EXPECT_EQ(label.edit()->text(), u"");
    EXPECT_EQ(test::window_text(control()), u"") << "the control is emptied too";
    EXPECT_TRUE(label.hint()->visible());
    EXPECT_FALSE(label.clear()->visible());
    // Clearing by the button reaches the listener as a change to empty text.
    EXPECT_EQ(heard.texts, (std::vector<std::u16string>{u"a", u""}));

    // Called directly with a node that is not the clear button: the answer is still true, but no
    // text changes.
    EXPECT_TRUE(label.on_click(*label.hint(), ButtonClick{}));
    EXPECT_EQ(heard.texts.size(), 2u) << "other nodes' clicks are ignored";
}

TEST_F(EditNodes, ALabelEditNeedsItsEditAndHintButNotAClearButton) {
    struct Case {
        bool edit;
        bool hint;
        const char16_t* missing; // null: loads
    };
    // The first case loads; the other two leave out one required child each and expect its name in
    // the exception.
    const Case cases[] = {{true, true, nullptr}, {false, true, u"#edit"}, {true, false, u"#text"}};
    // The fixture stays the same for all cases, so the string table only grows and indexes given
    // out earlier remain right.
    for (const Case& c : cases) {
        SkinElementSource label = placed(u"label_edit", u"field", {0, 0}, {100, 20});
        if (c.edit) {
            label.child(edit_box(u"#edit", {0, 0}, {100, 20}));
        }
        if (c.hint) {
            label.child(placed(u"text", u"#text", {0, 0}, {100, 20}));
        }
        if (!c.missing) {
            load_form(SkinElementSource().child(label));
            EXPECT_EQ(node<LabelEditNode>(u"field").clear(), nullptr);
            continue;
        }
        try {
            load_form(SkinElementSource().child(label));
            // Both names are five plain ASCII characters, so copying five units to a narrow string
            // is exact.
            ADD_FAILURE() << "loaded without " << std::string(c.missing, c.missing + 5);
        } catch (const zendro::NodeNotFound& error) {
            // The parent is reported by its id, "field", and not by its type.
            EXPECT_EQ(error.parent_id, u"field");
            EXPECT_EQ(error.child_name, c.missing);
        }
    }
}

// The node painted with its top-left at (5, 5) over a patterned surface.
std::vector<std::uint16_t> painted(Node& node) {
    // The surface is larger than the 100 x 30 nodes, so painting outside the node's rectangle
    // shows up in the comparison too.
    RenderSurface surface({120, 50});
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 120; ++x) {
            // The largest value is 119 * 37 + 49 * 1009 = 53844, which fits 16 bits. Setting the
            // lowest bit keeps every pixel from being 0, so black painted by a node stands out.
            surface.surface()->row(y)[x] = static_cast<std::uint16_t>((x * 37 + y * 1009) | 1);
        }
    }
    node.paint(SurfaceView(*surface.surface()), {5, 5});
    std::vector<std::uint16_t> pixels;
    for (int y = 0; y < 50; ++y) {
        // Copied row by row through row(), so nothing depends on how rows are spaced in memory.
        pixels.insert(pixels.end(), surface.surface()->row(y), surface.surface()->row(y) + 120);
    }
    return pixels;
}

TEST_F(EditNodes, ALabelEditDrawsItsHintOrItsTextAsTextNodesDo) {
    // The label_edit, and beside it text nodes that show what its hint and its edit should draw.
    auto hint_like = [&](const std::u16string& id) {
        return placed(u"text", id, {0, 0}, {100, 30})
            .font(u"font", 0)
            .color(u"color", 128, 128, 128)
            .string(u"text", s(u"Search"));
    };
    auto typed_like = [&](const std::u16string& id) {
        return placed(u"text", id, {0, 0}, {100, 30})
            .font(u"font", 0)
            .color(u"color", 255, 255, 255)
            .string(u"halign", s(u"LEFT"))
            .string(u"text", s(u"Mg"));
    };
    // The label's hint and its reference come from the same lambda and differ only in id. The
    // references sit lower in the form, but painted puts each node at (5, 5), so the pictures can
    // be compared directly.
    load_form(
        SkinElementSource()
            .child(placed(u"label_edit", u"search", {0, 0}, {100, 30})
                       .string(u"text", s(u"Search"))
                       .child(edit_box(u"#edit", {0, 0}, {100, 30}))
                       .child(hint_like(u"#text")))
            .child(placed(u"node", u"hint_reference", {0, 40}, {100, 30}).child(hint_like(u"hint")))
            .child(placed(u"node", u"typed_reference", {0, 80}, {100, 30})
                       .child(typed_like(u"typed"))));
    auto& label = node<LabelEditNode>(u"search");
    // Taken before the press, while the edit is empty and the hint shows.
    const auto empty = painted(label);
    EXPECT_EQ(empty, painted(node<Node>(u"hint_reference")));

    press({5, 5});
    type(u"Mg");
    const auto typed = painted(label);
    EXPECT_EQ(typed, painted(node<Node>(u"typed_reference")));
    // The equalities alone would also hold if nothing were drawn at all; this rules that out.
    EXPECT_NE(typed, empty);
}

} // namespace
