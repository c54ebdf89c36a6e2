// The popup menu on a real form stack with a skin built in the test: drilling down in place, the
// refill of the same commands, disabled rows, Back, and row buttons whose command replaces or
// closes the list their row belongs to.
#include "shell/forms/menu.h"

#include "shell/forms/menu_listener.h"
#include "skin_ui/app/key_code.h"
#include "skin_ui/nodes/vlist_node.h"
#include "tests/shell/forms/menus_skin.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace menus_test;

// Entries by command; every command heard is kept.
class TableListener : public MenuListener {
public:
    void on_menu(Menu& /*owner*/, const std::u16string& command, std::u16string& /*caption*/,
                 std::vector<MenuEntry>& entries) override {
        // The command is kept even when the table lacks it. In that case entries stays as it was
        // passed in, which is how the tests make a command without entries.
        heard.push_back(command);
        const auto found = table.find(command);
        if (found != table.end()) {
            entries = found->second;
        }
    }

    std::map<std::u16string, std::vector<MenuEntry>> table;
    std::vector<std::u16string> heard;
};

// Without a suffix the entries have empty text, and their rows show the command or its
// translation. With one, the text is the command plus the suffix: "Cancel" and " row" give "Cancel
// row".
std::vector<MenuEntry> plain(const std::vector<std::u16string>& commands,
                             const std::u16string& text_suffix = u"") {
    std::vector<MenuEntry> entries;
    for (const std::u16string& command : commands) {
        entries.emplace_back(command, text_suffix.empty() ? u"" : command + text_suffix);
    }
    return entries;
}

class MenuTest : public MenusSkin {
protected:
    MenuTest() { application->push_form(&base, false, false); }
    ~MenuTest() override {
        // Both forms are members here and must leave the stack before they are destroyed. Many
        // tests end with the menu already closed, so this removal often finds nothing to remove.
        application->remove_form(&menu, false);
        application->remove_form(&base, false);
    }

    bool menu_open() const {
        for (std::size_t i = 0; i < application->form_count(); ++i) {
            if (application->form(i) == &menu) {
                return true;
            }
        }
        return false;
    }
    std::u16string caption() const { return menu.caption()->text(); }

    Element base;
    TableListener listener;
    // "Menu" names the skin element of the form and "MenuElement" that of its rows, which an
    // entry's own style can override. It follows the listener because it takes its address.
    Menu menu{*store, &listener, u"Menu", u"MenuElement"};
};

TEST_F(MenuTest, ARowDrillsDownInPlaceAndACommandWithoutEntriesClosesTheMenu) {
    listener.table[u"Top"] = plain({u"Applications", u"More"});
    listener.table[u"More"] = plain({u"Cancel", u"Deeper"}, u" row");
    menu.open(u"Top", u"", true);
    frame();
    ASSERT_EQ(top(), &menu);
    EXPECT_EQ(application->form_count(), 2u);
    EXPECT_TRUE(application->is_popup(1));
    // The rows translate their commands where the language has them; so does the caption.
    EXPECT_EQ(row_texts(*menu.list()), (std::vector<std::u16string>{u"Programs", u"More"}));
    EXPECT_EQ(caption(), u"Top");

    tap_row(1);
    EXPECT_EQ(listener.heard, (std::vector<std::u16string>{u"Top", u"More"}));
    EXPECT_EQ(application->form_count(), 2u) << "drilling down pushes nothing";
    EXPECT_EQ(row_texts(*menu.list()), (std::vector<std::u16string>{u"Cancel row", u"Deeper row"}));
    // An entry without text captions its list with the command's translation.
    EXPECT_EQ(caption(), u"More");

    // An entry's text captions what it opens.
    listener.table[u"Deeper"] = plain({u"Cancel"});
    // The table is read when a command is chosen, so the entries added just above are found
    // although the row was already on screen.
    tap_row(1);
    EXPECT_EQ(caption(), u"Deeper row");
    EXPECT_EQ(row_texts(*menu.list()), std::vector<std::u16string>{u"Cancel"});
    // Cancel closes the menu here simply because the table has no entries for it.
    tap_row(0);
    EXPECT_EQ(listener.heard.back(), u"Cancel");
    EXPECT_FALSE(menu_open());
    EXPECT_EQ(top(), &base);
}

TEST_F(MenuTest, OnlyTheSameCommandsBelowTheTopLevelRefillTheRowsWhereTheyStand) {
    std::vector<std::u16string> many;
    // The names stay distinct past the alphabet: 0 gives "ca0", 25 "cz0", 26 "ca1" and 29 "cd1".
    // Thirty rows of 20 pixels need 600, twice the 300 the list has below the caption, so it can
    // scroll to row 5.
    for (int i = 0; i < 30; ++i) {
        many.push_back(u"c" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                       static_cast<char16_t>(u'0' + i / 26));
    }
    std::vector<std::u16string> reordered = many;
    // The same commands in another order, and below the same order with the last one missing: both
    // must count as a different list.
    std::swap(reordered[0], reordered[1]);
    listener.table[u"List"] = plain(many);
    listener.table[u"Renamed"] = plain(many, u" again");
    listener.table[u"Reordered"] = plain(reordered);
    listener.table[u"Shorter"] = plain({many.begin(), many.end() - 1});

    struct Case {
        const char16_t* command;
        bool refilled;
    };
    for (const Case c :
         {Case{u"Renamed", true}, Case{u"Reordered", false}, Case{u"Shorter", false}}) {
        menu.open(u"List", u"", true);
        frame();
        menu.list()->scroll_to(5);
        frame();
        ASSERT_EQ(menu.list()->rows().front()->index, 5);

        // The false is what marks this as an opening below the top level; the list itself was
        // opened with true.
        menu.open(c.command, u"", false);
        frame();
        // Fetched only after the frame, since a list that was not refilled has made new rows by
        // then.
        const ListItem& first = *menu.list()->rows().front();
        if (c.refilled) {
            // Still scrolled where it was, and showing the new texts.
            EXPECT_EQ(first.index, 5) << std::string(c.command, c.command + 7);
            // Row 5 is "cf0", so a refill in place shows "cf0 again" at the front.
            EXPECT_EQ(row_texts(*menu.list()).front(), many[5] + u" again");
        } else {
            EXPECT_EQ(first.index, 0) << "a new list starts at its top";
        }
        EXPECT_EQ(application->form_count(), 2u);
        // Closing the menu makes the next case begin with a fresh opening of "List".
        application->remove_form(&menu, false);
    }
}

TEST_F(MenuTest, ADisabledRowUsesItsDisabledStyleAndCannotBeChosen) {
    std::vector<MenuEntry> entries = plain({u"Off", u"On"});
    entries[0].enabled = false;
    entries[1].checked = true;
    entries[1].separator = true;
    listener.table[u"Top"] = entries;
    menu.open(u"Top", u"", true);
    frame();
    const auto& rows = menu.list()->rows();
    ASSERT_EQ(rows.size(), 2u);
    // Only the MenuElementDisabled template has a child named "disabled", so finding it shows
    // which template the row was made from.
    EXPECT_NE(rows[0]->find_child(u"disabled"), nullptr);
    EXPECT_EQ(rows[1]->find_child(u"disabled"), nullptr);
    EXPECT_TRUE(rows[1]->find_child(u"checked")->visible());
    EXPECT_TRUE(rows[1]->find_child(u"separator")->visible());

    tap_row(0);
    // Only the opening command was heard: the tap on the disabled row sent none.
    EXPECT_EQ(listener.heard, std::vector<std::u16string>{u"Top"});
    EXPECT_TRUE(menu_open());
}

TEST_F(MenuTest, BackClosesTheOpenMenu) {
    listener.table[u"Top"] = plain({u"One"});
    menu.open(u"Top", u"", true);
    frame();
    KeyEvent back;
    back.code = KeyCode::Backspace;
    back.down = true;
    back.first_press = true;
    EXPECT_TRUE(application->on_key(back));
    EXPECT_FALSE(menu_open());
}

TEST_F(MenuTest, ARowButtonMayReplaceOrCloseTheListItsRowBelongsTo) {
    std::vector<MenuEntry> top = plain({u"Magic4Buttons", u"Other"});
    // The entry's style replaces the menu's default row template for this row alone.
    top[0].style = u"MenuElement4Buttons";
    listener.table[u"Top"] = top;
    listener.table[u"About"] = plain({u"Replaced"});
    menu.open(u"Top", u"", true);
    frame();
    ASSERT_NE(menu.list()->rows().front()->find_child(u"About"), nullptr);

    // The button's row is deleted by the refresh its own command makes.
    tap_row(0);
    // What is heard is the id of the tapped button, not "Magic4Buttons", the command of its row.
    EXPECT_EQ(listener.heard.back(), u"About");
    EXPECT_EQ(row_texts(*menu.list()), std::vector<std::u16string>{u"Replaced"});
    EXPECT_TRUE(menu_open());

    // And by the close.
    application->remove_form(&menu, false);
    // Without its entries the same button now closes the menu, while the tap on a row of that menu
    // is still being handled.
    listener.table.erase(u"About");
    menu.open(u"Top", u"", true);
    frame();
    tap_row(0);
    EXPECT_EQ(listener.heard.back(), u"About");
    EXPECT_FALSE(menu_open());
}

TEST_F(MenuTest, ASkinWithoutTheListOrPanelCannotMakeTheMenu) {
    // Each pass leaves out one of the two nodes and keeps the other, so either one missing is
    // enough to make the constructor throw.
    for (const char16_t* missing : {u"panel", u"vlist"}) {
        SkinFileBuilder builder;
        SkinElementSource form;
        if (std::u16string(missing) != u"panel") {
            form.child(typed(u"node", u"panel"));
        }
        if (std::u16string(missing) != u"vlist") {
            form.child(typed(u"vlist", u"vlist"));
        }
        builder.element(u"BrokenMenu", form);
        // Added after the typed() calls above, which draw on the pool, and before the skin is
        // written.
        s.add_to(builder);
        builder.write(device.host("Program Files/Hearthpane/skins/bin/broken.skin"));
        Properties broken;
        ScreenInfo info;
        info.width = 240;
        info.height = 320;
        info.dpi = 96;
        ASSERT_TRUE(broken.load_skin(u"%app_path%/skins/bin/broken.skin", info));
        EXPECT_THROW(Menu(broken, &listener, u"BrokenMenu", u"MenuElement"), zendro::NodeNotFound);
    }
}

} // namespace
