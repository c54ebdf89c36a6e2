// Fixture for the popup menus and the gesture tutorial: an Application on a headless 240 x 320
// screen, the model, and a skin built in the test with the templates of the popup menu and the
// gesture tutorial, beside two language files. Rows of the lists are 20 pixels tall; the caption or
// back button takes the form's top 20 pixels and the list lies under it.
#pragma once

#include "ce/kernel/module.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "platform/registry.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/node/list_item.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_choice.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace menus_test {

using test::SkinElementSource;
using test::SkinFileBuilder;

inline constexpr int row_height = 20;
// Must equal the height of 20 that top_strip gives the caption, as below_strip starts the list
// here and tap_row aims from it.
inline constexpr int list_top = 20;

class StateCounter : public ModelListener {
public:
    void on_event(const ModelEvent& event) override {
        // Adds at most one per event, whatever other flags the event has.
        states += event.has(ModelFlag::state_changed) ? 1 : 0;
    }
    int states = 0;
};

class MenusSkin : public testing::Test {
protected:
    // The steps depend on each other: the language files must exist before the store loads one,
    // and both skins before the startup skin is chosen. The checks are EXPECT because ASSERT
    // returns from the function, which a constructor does not allow.
    MenusSkin() {
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
        write_language("english", "PlusMenu=Home menu\nApplications=Programs\nCancel=Cancel\n"
                                  "GESTURE_TITLE=Gestures\nGESTURE_TEXT_0=Run\n"
                                  "GESTURE_TEXT_1=Tip\nGESTURE_TEXT_2_1=Menu one\n"
                                  "GESTURE_TEXT_2_2=Menu two\n");
        write_language("deutsch", "GESTURE_TEXT_0=Starten\n");
        application = std::make_unique<Application>(u"Hearthpane");
        application->enter_direct_mode(0);
        model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
        // The model is given the counter's address, so the destructor has to take it back.
        model->add_listener(&counter);
        store = std::make_unique<Properties>();
        EXPECT_TRUE(store->load(u"%app_path%/english.lng"));
        write_skin("forms");
        // Has the same templates as "forms", so taps land on the same rows after a switch of skin.
        write_skin("other");
        EXPECT_TRUE(load_startup_skin(*store, u"Hearthpane", u""));
    }
    ~MenusSkin() override {
        // The order is deliberate: the counter is detached while the model still exists, and the
        // application goes last. Left to the members' own order, the counter would be destroyed
        // before the model that points to it. A derived fixture must have taken its forms off the
        // stack by now.
        model->remove_listener(&counter);
        model.reset();
        store.reset();
        application.reset();
    }

    void write_language(const std::string& name, const std::string& text) {
        // Truncates an existing file, so a second call replaces the whole language. The temporary
        // stream closes at the end of the statement, so the text is on disk before a load that
        // follows.
        std::ofstream(device.host("Program Files/Hearthpane/" + name + ".lng")) << text;
    }

    SkinElementSource typed(const std::u16string& type, const std::u16string& id) {
        return test::typed_element(s, type, id);
    }
    // A strip at the top of its parent.
    SkinElementSource top_strip(const std::u16string& type, const std::u16string& id) {
        return typed(type, id).string(u"anchor_y", s(u"MIN_SIDE")).point(u"design_size", 0, 20);
    }
    // Fills its parent below the top strip.
    SkinElementSource below_strip(SkinElementSource element) {
        return element.point(u"border_min", 0, list_top);
    }
    SkinElementSource row(const std::vector<SkinElementSource>& children) {
        // Uses row_height so that tap_row finds the rows where the skin puts them.
        SkinElementSource element = SkinElementSource().point(u"design_size", 0, row_height);
        for (const SkinElementSource& child : children) {
            element.child(child);
        }
        return element;
    }
    SkinElementSource text_row() {
        // Tests look these three children up by id, so a renamed one would make find_child return
        // null.
        return row(
            {typed(u"text", u"#text"), typed(u"node", u"checked"), typed(u"node", u"separator")});
    }

    void write_skin(const std::string& name) {
        SkinFileBuilder builder;
        builder.element(
            u"Menu",
            SkinElementSource()
                .child(top_strip(u"text", u"caption"))
                .child(below_strip(typed(u"node", u"panel")).child(typed(u"vlist", u"vlist"))));
        // All four styles share one layout, so checked_rows() can read a list that uses any of
        // them.
        for (const char16_t* style :
             {u"MenuElement", u"MenuElementRing", u"MenuElementVibrate", u"MenuElementSilent"}) {
            builder.element(style, text_row());
        }
        // Has no "checked" or "separator" child, unlike the plain rows; its "disabled" node is
        // there for tests to recognise the template.
        builder.element(u"MenuElementDisabled",
                        row({typed(u"text", u"#text"), typed(u"node", u"disabled")}));
        // The About button takes the row's left 200 pixels, the Exit button its right 40.
        builder.element(u"MenuElement4Buttons", row({typed(u"button", u"About")
                                                         .string(u"anchor_x", s(u"MIN_SIDE"))
                                                         .point(u"design_size", 200, 0),
                                                     typed(u"button", u"Exit")
                                                         .string(u"anchor_x", s(u"MAX_SIDE"))
                                                         .point(u"design_size", 40, 0)}));
        builder.element(u"FormSplash", SkinElementSource()
                                           .child(top_strip(u"text", u"title"))
                                           .child(below_strip(typed(u"vlist", u"listGesture")))
                                           .child(top_strip(u"button", u"btnBack")
                                                      .string(u"anchor_x", s(u"MIN_SIDE"))
                                                      .point(u"design_size", 40, 20)));
        builder.element(u"GestureRun", row({typed(u"node", u"image"), typed(u"text", u"text")}));
        builder.element(u"GestureTip", row({typed(u"text", u"text")}));
        builder.element(u"GestureMenu", row({typed(u"text", u"text1"), typed(u"text", u"text2"),
                                             typed(u"node", u"image")}));
        builder.font(u"12");
        // Must stay behind the last element: typed() and the s(...) calls above go on using the
        // pool until then.
        s.add_to(builder);
        builder.write(device.host("Program Files/Hearthpane/skins/bin/" + name + ".skin"));
    }

    // A tap in client pixels, delivered to the form on top, then one frame.
    void tap(int x, int y) {
        // Press and release fall on the same point, 40 apart on a clock that only moves forward:
        // the first tap is at 1040 and 1080, the next at 1120 and 1160. The closing frame() means
        // that a row or form held from before the tap may be gone afterwards.
        PointerEvent pen;
        pen.x = x;
        pen.y = y;
        pen.time = pen_time += 40;
        pen.pressed = true;
        application->on_pointer_button(pen);
        pen.time = pen_time += 40;
        pen.pressed = false;
        application->on_pointer_button(pen);
        frame();
    }
    // Hits the middle of a row: index 2 gives y = 20 + 40 + 10 = 70. The index counts from the top
    // of the screen area, so it matches the entry only while the list is unscrolled.
    void tap_row(int index) { tap(120, list_top + index * row_height + row_height / 2); }
    // Ticks the stack until any transition has run out.
    void frame() {
        // Sixty ticks of 0.05 make 3.0 in all; a longer transition would still be running when the
        // checks begin.
        for (int i = 0; i < 60; ++i) {
            application->tick(0.05);
        }
    }

    Element* top() const {
        // The last index is the top of the stack, and an empty stack gives null.
        return application->form_count() == 0 ? nullptr
                                              : application->form(application->form_count() - 1);
    }

    // The texts the live rows show, top to bottom.
    static std::vector<std::u16string> row_texts(const VListNode& list,
                                                 const char16_t* name = u"#text") {
        std::vector<std::u16string> texts;
        for (const auto& row : list.rows()) {
            // The cast gives null both for a missing child and for one that is not a text node.
            // Such a row still adds "(no text)", so positions in the result match those of the
            // rows, as with the button row of the Plus menu.
            const auto* text = dynamic_cast<const TextNode*>(row->find_child(name));
            texts.push_back(text != nullptr ? text->text() : u"(no text)");
        }
        return texts;
    }

    // The device and the two environment settings come first, so they are in place before the
    // constructor's body makes the application and are undone only after it is gone.
    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "240x320@96"};
    test::StringPool s;
    std::unique_ptr<Application> application;
    std::unique_ptr<SystemModel> model;
    StateCounter counter;
    std::unique_ptr<Properties> store;
    // Shared by all taps of a test; code that sends its own pointer events must advance it too, to
    // keep the times rising.
    std::uint32_t pen_time = 1000;
};

} // namespace menus_test
