// The applet picker over a skin of its own: the order of its rows, ticks, what confirm and back
// send and do, how it follows the map on a refresh, and the pictures of the built-in applets.
#include "shell/forms/applet_item.h"
#include "shell/forms/form_list.h"

#include "ce/locale/utf8.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "tests/shell/forms/forms_skin.h"

#include <string>
#include <vector>

namespace {

using namespace forms_test;

// One name serves twice: link(u"beta") is shown as "beta" and points at \Windows\Start
// Menu\Programs\beta.lnk, so a test that expects a certain row text has to pass just that text.
AppletInfo link(const std::u16string& name) {
    AppletInfo info;
    info.type = u"link";
    info.link_path = u"\\Windows\\Start Menu\\Programs\\" + name + u".lnk";
    info.name = name;
    return info;
}

// The type doubles as the shown name, which lets the picture test compare a row's text with the
// type it asked for.
AppletInfo builtin(const std::u16string& type) {
    AppletInfo info;
    info.type = type;
    info.name = type;
    return info;
}

// The skin is loaded in this constructor because a base class is built before the members of a
// class derived from it: FormListTest's picker looks up its nodes while it is being made, and by
// then the templates must be there.
class PickerSkin : public FormsSkin {
protected:
    PickerSkin() {
        application.enter_direct_mode(0);
        load_language("test", "Version=Version\n");
        load_skin(picker_skin(true));
    }

    // "FormList" with its two buttons and (when asked) its list; "AppletItem" with a picture
    // child for each of the built-in applets' nine pictures, each of its own bitmap.
    SkinFileBuilder picker_skin(bool with_list) {
        // Besides describing the elements, this writes the bitmap files into the skin folder as it
        // goes; the caller still has to load the returned builder.
        SkinFileBuilder builder;
        SkinElementSource form;
        form.child(typed(u"button", u"btnBack")).child(typed(u"button", u"btnConfirm"));
        if (with_list) {
            form.child(typed(u"vlist", u"listApps"));
        }
        builder.element(u"FormList", form);
        SkinElementSource row;
        row.point(u"design_size", 0, 20);
        row.child(typed(u"icon", u"iconnode"))
            .child(typed(u"text", u"name"))
            .child(typed(u"node", u"checked"));
        SkinElementSource own = typed(u"image", u"image");
        // Registered before the numbered pictures, so "own" is picture 0, the index its src names.
        // Moving this line below the loop would shift the indices of the other nine.
        builder.picture(u"own");
        test::write_bmp(skin_folder() / "own.bmp", 2, 2, 0x1111);
        own.picture(u"src", whole(0, 2, 2));
        row.child(own);
        // The index in src is one above the number in the name, as "own" holds index 0: image3 is
        // picture 4, and its bitmap is filled with 0x2003.
        for (int n = 0; n <= 8; ++n) {
            const std::u16string name =
                u"image" + std::u16string(1, static_cast<char16_t>(u'0' + n));
            builder.picture(name);
            test::write_bmp(skin_folder() / (ce::to_utf8(name) + ".bmp"), 2, 2,
                            static_cast<std::uint16_t>(0x2000 + n));
            row.child(typed(u"image", name)
                          .picture(u"src", whole(static_cast<std::uint8_t>(n + 1), 2, 2)));
        }
        builder.element(u"AppletItem", row);
        return builder;
    }
};

class FormListTest : public PickerSkin {
protected:
    Node& button(const char16_t* name) { return *picker.find_child(name); }
    // Calls the form's click handler directly, so the button needs no place on screen and no
    // pointer event is involved.
    void click(const char16_t* name) { picker.on_click(button(name), ButtonClick{}); }

    // The names of the rows the picker makes, in list order.
    std::vector<std::u16string> row_names() {
        // Asks the form for a fresh row at each index instead of reading the rows the list holds,
        // so neither layout nor scrolling affects the result. A null row becomes "(none)" and
        // fails the comparison instead of crashing.
        std::vector<std::u16string> names;
        for (int i = 0; i < picker.list()->count(); ++i) {
            auto row = picker.create_item(*picker.list(), i);
            names.push_back(row ? dynamic_cast<AppletItem&>(*row).name().text() : u"(none)");
        }
        return names;
    }

    // Keeps only the choices, so other events the listener has heard do not disturb the counts in
    // the tests.
    std::vector<ModelEvent> chosen() const {
        std::vector<ModelEvent> found;
        for (const ModelEvent& event : heard.events) {
            if (event.has(ModelFlag::applets_chosen)) {
                found.push_back(event);
            }
        }
        return found;
    }

    FormList picker{store};
    // "delta" and "Delta" are equal when case is ignored, so their keys decide: k4 comes before
    // k5, though k5 is given first here. The rows are therefore k2, k1, k4, k5, k3. The map must
    // stay alive while the picker shows, as a refresh reads it again.
    FormList::AppletMap map{{u"k1", link(u"beta")},
                            {u"k2", link(u"Alpha")},
                            {u"k3", link(u"gamma")},
                            {u"k5", link(u"delta")},
                            {u"k4", link(u"Delta")}};
};

TEST_F(FormListTest, RowsAreSortedByNameIgnoringCaseAndEqualNamesByKey) {
    picker.show(map, u"link");
    EXPECT_EQ(row_names(),
              (std::vector<std::u16string>{u"Alpha", u"beta", u"Delta", u"delta", u"gamma"}));
    // Past the rows there is none.
    EXPECT_EQ(picker.create_item(*picker.list(), 5), nullptr);
    EXPECT_EQ(picker.create_item(*picker.list(), -1), nullptr);
    ASSERT_EQ(application.form_count(), 1u);
    EXPECT_EQ(application.form(0), &picker);
    EXPECT_TRUE(picker.shown());
}

TEST_F(FormListTest, ATapTogglesTheTickAndTheRowShowsIt) {
    picker.show(map, u"link");
    lay_out(picker);
    // This row is made outside the list, so the test gives it its index by hand and calls fill
    // after each tap to make it show the current tick.
    auto row = picker.create_item(*picker.list(), 1);
    row->index = 1;
    picker.on_item_click(*picker.list(), 1);
    row->fill(*picker.list(), false);
    EXPECT_TRUE(dynamic_cast<AppletItem&>(*row).checked().visible());
    picker.on_item_click(*picker.list(), 1);
    row->fill(*picker.list(), false);
    EXPECT_FALSE(dynamic_cast<AppletItem&>(*row).checked().visible());
    EXPECT_EQ(picker.ticks(), std::vector<bool>(5, false));
    // Taps outside the rows change nothing.
    picker.on_item_click(*picker.list(), 5);
    picker.on_item_click(*picker.list(), -1);
    EXPECT_EQ(picker.ticks(), std::vector<bool>(5, false));
}

TEST_F(FormListTest, ConfirmSendsTheTickedKeysInRowOrderAndCloses) {
    struct Case {
        const char16_t* kind;
        std::vector<int> taps;
        std::vector<std::u16string> keys;
    };
    // Rows 4, 0 and 2 are k3, k2 and k4. The expected k2, k4, k3 is the order of the rows, which
    // differs here from both the order of the taps and the order of the keys. The second case
    // ticks nothing and still expects one event, with no keys.
    for (const Case& c :
         {Case{u"link", {4, 0, 2}, {u"k2", u"k4", u"k3"}}, Case{u"setting", {}, {}}}) {
        SCOPED_TRACE(ce::to_utf8(c.kind));
        // The listener gathers events across the cases; without this, the second case would count
        // the first one's choice too.
        heard.events.clear();
        picker.show(map, c.kind);
        for (int tap : c.taps) {
            picker.on_item_click(*picker.list(), tap);
        }
        click(u"btnConfirm");
        const auto sent = chosen();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].kind, c.kind);
        EXPECT_EQ(sent[0].applet_keys, c.keys);
        EXPECT_EQ(application.form_count(), 0u);
        EXPECT_FALSE(picker.shown());
    }
}

TEST_F(FormListTest, TheTicksStartClearedAtEveryShow) {
    // The same map is shown both times, so the only thing that can differ at the second show is
    // the tick left on row 0 by the first.
    picker.show(map, u"link");
    picker.on_item_click(*picker.list(), 0);
    click(u"btnBack");
    EXPECT_TRUE(chosen().empty());
    EXPECT_EQ(application.form_count(), 0u);
    EXPECT_FALSE(picker.shown());
    picker.show(map, u"link");
    EXPECT_EQ(picker.ticks(), std::vector<bool>(5, false));
}

TEST_F(FormListTest, ARefreshFollowsTheMapAndKeepsEachTickWithItsItem) {
    picker.show(map, u"link");
    // The refresh puts Aardvark in front, which moves beta from row 1 to row 2. A tick kept by row
    // number would end up on Alpha and send k2; the k1 expected below shows that it went with
    // beta.
    picker.on_item_click(*picker.list(), 1); // beta, k1
    map.emplace(u"k0", link(u"Aardvark"));
    map.emplace(u"k9", link(u"zeta"));
    map.erase(u"k3");
    model.notify(ModelEvent{ModelFlag::refresh_applets});
    // Five rows, two added and one removed.
    ASSERT_EQ(picker.list()->count(), 6);
    EXPECT_EQ(row_names(), (std::vector<std::u16string>{u"Aardvark", u"Alpha", u"beta", u"Delta",
                                                        u"delta", u"zeta"}));
    lay_out(picker);
    click(u"btnConfirm");
    ASSERT_EQ(chosen().size(), 1u);
    EXPECT_EQ(chosen()[0].applet_keys, std::vector<std::u16string>{u"k1"});
}

TEST_F(FormListTest, RefreshAndCloseWhileHiddenChangeNothing) {
    // A second form on the stack shows whether a hidden picker, told to close, takes off something
    // that is not its own.
    Element other;
    application.push_form(&other, false, false);
    model.notify(ModelEvent{ModelFlag::close_forms});
    model.notify(ModelEvent{ModelFlag::refresh_applets});
    EXPECT_EQ(application.form_count(), 1u);
    EXPECT_EQ(picker.list()->count(), 0);

    picker.show(map, u"setting");
    ASSERT_EQ(application.form_count(), 2u);
    model.notify(ModelEvent{ModelFlag::close_forms});
    EXPECT_FALSE(picker.shown());
    ASSERT_EQ(application.form_count(), 1u);
    EXPECT_EQ(application.form(0), &other);
    // The stack holds a plain pointer to this local element, so it is taken off before the element
    // goes out of scope.
    application.remove_form(&other, false);
}

TEST_F(FormListTest, BuiltInAppletsShowTheirPictureAndShortcutsTheirIcon) {
    // Fixes the sound mode before any row is made, so that the pictures below are chosen under a
    // known mode; the assertion ends the test if the model did not take it.
    model.set_sound_mode(1);
    ASSERT_EQ(model.sound_mode(), 1);
    struct Case {
        const char16_t* type;
        const char16_t* picture; // null: the row's own picture stays
    };
    for (const Case& c :
         {Case{u"phone", u"image0"}, Case{u"camera", u"image3"}, Case{u"clock", u"image5"},
          Case{u"profile", u"image7"}, Case{u"contact", nullptr}}) {
        SCOPED_TRACE(ce::to_utf8(c.type));
        AppletItem row(store, builtin(c.type), picker.ticks());
        EXPECT_FALSE(row.icon_node().visible());
        EXPECT_EQ(row.name().text(), c.type);
        if (c.picture == nullptr) {
            EXPECT_EQ(row.chosen_picture(), nullptr);
            // Only the end of the bitmap's name is compared, so whatever may stand before "own"
            // does not matter.
            EXPECT_TRUE(row.image().picture().bitmap->name().ends_with(u"own"));
            continue;
        }
        // An assertion and not an expectation, because the next lines dereference the pointer.
        ASSERT_NE(row.chosen_picture(), nullptr);
        EXPECT_EQ(row.chosen_picture()->id(), c.picture);
        EXPECT_TRUE(row.image().picture() == row.chosen_picture()->picture());
    }
    AppletItem shortcut(store, link(u"Notes"), picker.ticks());
    EXPECT_TRUE(shortcut.icon_node().visible());
    EXPECT_EQ(shortcut.chosen_picture(), nullptr);
}

TEST_F(FormListTest, ASkinWithoutTheListCannotMakeThePicker) {
    // The fixture's own picker was already made from the full skin; only the one made below meets
    // the skin without "listApps".
    load_skin(picker_skin(false));
    EXPECT_THROW(FormList{store}, zendro::NodeNotFound);
}

} // namespace
