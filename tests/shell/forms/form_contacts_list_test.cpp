// The contact picker over vCard contacts in a scratch device: its order and its ruler's letters,
// ticks and what the confirm button sends, the ruler's sampling and its pen mapping through real
// presses on the form, and how it follows the store while it shows.
#include "shell/forms/form_contacts_list.h"

#include "shell/forms/contact_item.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "tests/shell/forms/contacts_skin.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace contacts_test;

class ContactsListTest : public ContactsSkin {
protected:
    void write(const std::string& file, const std::string& lines) {
        files.write_card(file, "3.0", lines);
    }
    FormContactsList& open() {
        model.load_contacts();
        picker = std::make_unique<FormContactsList>(properties);
        picker->show();
        draw(*picker);
        return *picker;
    }
    std::vector<std::u16string> names() const {
        std::vector<std::u16string> out;
        for (const auto& entry : picker->entries()) {
            out.push_back(entry.name);
        }
        return out;
    }
    std::vector<std::u16string> shown_letters() const {
        std::vector<std::u16string> out;
        for (const TextNode* letter : picker->ruler().letter_nodes()) {
            out.push_back(letter->text());
        }
        return out;
    }
    // Taps the row of the item, which must be in view.
    void tap_row(int index) { tap(*picker, 50, 40 + 30 * index + 15); }

    std::unique_ptr<FormContactsList> picker;
};

TEST_F(ContactsListTest, ContactsAreSortedByNameIgnoringCaseAndEqualNamesKeepTheirIdOrder) {
    write("1.vcf", "N:;gamma\r\n");
    write("2.vcf", "N:;Beta\r\n");
    write("3.vcf", "N:;alpha\r\n");
    write("4.vcf", "N:;BETA\r\n");
    write("5.vcf", "TEL:555\r\n"); // nameless: a row, but no letter
    write("6.vcf", "ORG:Acme\r\n");
    open();
    // The store's ids come from the file names: the two Betas follow their ids' order.
    const bool beta_first = id_named(u"Beta") < id_named(u"BETA");
    EXPECT_EQ(names(),
              (std::vector<std::u16string>{u"", u"Acme", u"alpha", beta_first ? u"Beta" : u"BETA",
                                           beta_first ? u"BETA" : u"Beta", u"gamma"}));
    const auto& entries = picker->entries();
    EXPECT_LT(entries[3].contact_id, entries[4].contact_id);
    EXPECT_EQ(picker->ruler().letters(), (std::vector<std::u16string>{u"A", u"B", u"G"}));
    EXPECT_EQ(shown_letters(), picker->ruler().letters());

    // Each row shows its contact by the name it is sorted by: a company-only contact is not blank.
    const auto& rows = picker->list().rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(find_child_as<TextNode>(*rows[1], u"name")->text(), u"Acme");
    EXPECT_EQ(find_child_as<TextNode>(*rows[2], u"name")->text(), u"alpha");
    // No photo: the skin's frame.
    EXPECT_FALSE(find_child_as<ImageNode>(*rows[2], u"image")->picture().is_default());
}

TEST_F(ContactsListTest, ARowFramesTheContactsPhoto) {
    write("1.vcf", "N:;Anna\r\n" + photo_line(24, test::blue));
    open();
    expect_framed(find_child_as<ImageNode>(*picker->list().rows().at(0), u"image")->picture(),
                  0x001F);
}

TEST_F(ContactsListTest, TicksToggleAndConfirmSendsTheTickedIdsInRowOrder) {
    write("1.vcf", "N:;Cleo\r\n");
    write("2.vcf", "N:;Anna\r\n");
    write("3.vcf", "N:;Bert\r\n");
    open();
    ASSERT_TRUE(on_stack(*picker));
    const auto checked = [&](int row) {
        return find_child_as<Node>(*picker->list().rows()[row], u"checked")->visible();
    };
    tap_row(2); // Cleo
    tap_row(1); // Bert
    tap_row(0); // Anna, twice: unticked again
    tap_row(0);
    draw(*picker);
    EXPECT_FALSE(picker->is_checked(0));
    EXPECT_TRUE(picker->is_checked(1));
    EXPECT_TRUE(picker->is_checked(2));
    EXPECT_FALSE(checked(0));
    EXPECT_TRUE(checked(1));
    EXPECT_TRUE(checked(2));

    tap(*picker, 10, 10); // btnConfirm
    ASSERT_EQ(heard.events.size(), 1u);
    const ModelEvent& chosen = heard.events[0];
    EXPECT_TRUE(chosen.has(ModelFlag::contacts_chosen));
    EXPECT_EQ(chosen.kind, u"contact");
    EXPECT_EQ(chosen.contact_ids,
              (std::vector<std::int32_t>{id_named(u"Bert"), id_named(u"Cleo")}));
    EXPECT_FALSE(picker->shown());
    EXPECT_FALSE(on_stack(*picker));
}

TEST_F(ContactsListTest, AnEmptyStoreConfirmsNoIdsAndBackSendsNothing) {
    open();
    EXPECT_TRUE(picker->entries().empty());
    EXPECT_TRUE(picker->ruler().letter_nodes().empty());
    tap(*picker, 200, 10); // btnBack
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(on_stack(*picker));
    picker->show();
    tap(*picker, 10, 10);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_TRUE(heard.events[0].contact_ids.empty());
}

TEST_F(ContactsListTest, TheRulerShowsAnEvenSelectionWhenNotAllLettersFit) {
    const std::string initials = "ABCDEFGHIJ";
    for (std::size_t i = 0; i < initials.size(); ++i) {
        write(std::to_string(i) + ".vcf", "N:;" + std::string(1, initials[i]) + "x\r\n");
    }
    open();
    EXPECT_EQ(shown_letters().size(), 10u);
    // The ruler button 100 tall, less the table's 20 of borders: room for four 20-pixel letters.
    draw(*picker, 140);
    EXPECT_EQ(shown_letters(), (std::vector<std::u16string>{u"A", u"C", u"F", u"H"}));
    // Taller again: every letter, each given the table's width and its own place one under the
    // other, though the table itself kept its place and width.
    draw(*picker);
    ASSERT_EQ(shown_letters().size(), 10u);
    const Node& table = *picker->find_child(u"ruler_table");
    const int top = picker->ruler().letter_nodes()[0]->position().y;
    for (std::size_t i = 0; i < 10; ++i) {
        const TextNode& letter = *picker->ruler().letter_nodes()[i];
        EXPECT_EQ(letter.size().x, table.size().x) << i;
        EXPECT_EQ(letter.position().y - top, 20 * static_cast<int>(i)) << i;
    }
}

// Fitting the letters marks the table's sizes stale; the layout that follows must not fit them
// again at the same height, or the picker would be laid out and drawn anew on every frame.
TEST_F(ContactsListTest, TheRulerFitsItsLettersOnceForAHeight) {
    write("a.vcf", "N:;Ann\r\n");
    write("b.vcf", "N:;Bob\r\n");
    open();
    draw(*picker);
    draw(*picker);
    EXPECT_FALSE(picker->layout_dirty());
    EXPECT_EQ(shown_letters(), (std::vector<std::u16string>{u"A", u"B"}));
}

TEST_F(ContactsListTest, ThePenOnTheRulerPicksALetterOverTheWholeTableAndScrollsToIt) {
    // Ten contacts per initial A..D, so that every initial but the first needs a scroll.
    for (char initial : std::string("ABCD")) {
        for (int i = 0; i < 10; ++i) {
            write(std::string(1, initial) + std::to_string(i) + ".vcf",
                  "N:;" + std::string(1, initial) + std::to_string(i) + "\r\n");
        }
    }
    open();
    ASSERT_EQ(picker->ruler().letters().size(), 4u);
    Node& hint = *picker->find_child(u"hint");
    EXPECT_FALSE(hint.visible());
    const auto first_row = [&] {
        draw(*picker);
        return picker->list().rows().front()->index;
    };

    // The table runs from y 50 to 310: four letters of 65 pixels each.
    picker->pointer_button(pen(230, 50 + 65 * 2 + 3, true));
    EXPECT_TRUE(hint.visible());
    EXPECT_EQ(find_child_as<TextNode>(hint, u"#text")->text(), u"C");
    EXPECT_EQ(first_row(), 20);
    picker->pointer_move(pen(230, 50 + 65 + 64, false));
    EXPECT_EQ(find_child_as<TextNode>(hint, u"#text")->text(), u"B");
    EXPECT_EQ(first_row(), 10);
    // Above the table (still on the button) the first letter, below it the last.
    picker->pointer_move(pen(230, 45, false));
    EXPECT_EQ(find_child_as<TextNode>(hint, u"#text")->text(), u"A");
    EXPECT_EQ(first_row(), 0);
    picker->pointer_move(pen(230, 318, false));
    EXPECT_EQ(find_child_as<TextNode>(hint, u"#text")->text(), u"D");
    EXPECT_EQ(first_row(), 30);
    picker->pointer_button(pen(230, 318, false));
    EXPECT_FALSE(hint.visible());
}

TEST_F(ContactsListTest, StoreChangesReloadOnlyWhileShownAndClearTheTicks) {
    write("1.vcf", "N:;Anna\r\n");
    open();
    tap_row(0);
    ASSERT_TRUE(picker->is_checked(0));
    write("2.vcf", "N:;Bert\r\n");
    model.notify(ModelEvent{ModelFlag::contacts_changed});
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Anna", u"Bert"}));
    EXPECT_FALSE(picker->is_checked(0));

    model.notify(ModelEvent{ModelFlag::close_forms});
    EXPECT_FALSE(picker->shown());
    EXPECT_FALSE(on_stack(*picker));
    write("3.vcf", "N:;Cleo\r\n");
    model.notify(ModelEvent{ModelFlag::contacts_changed});
    EXPECT_EQ(names().size(), 2u);
    EXPECT_EQ(model.contacts().size(), 2u);
}

TEST_F(ContactsListTest, ASkinWithoutTheRulerButtonIsRefused) {
    SkinFileBuilder builder;
    SkinElementSource picker_form;
    picker_form.child(typed(u"vlist", u"list"))
        .child(typed(u"button", u"btnConfirm"))
        .child(typed(u"button", u"btnBack"))
        .child(typed(u"node", u"hint"));
    builder.element(u"FormContactsList", picker_form);
    s.add_to(builder);
    builder.write(device.host("Program Files/Hearthpane/skins/bin/bare.skin"));
    ScreenInfo screen;
    screen.width = screen_width;
    screen.height = screen_height;
    screen.dpi = 96;
    ASSERT_TRUE(properties.load_skin(u"%app_path%/skins/bin/bare.skin", screen));
    try {
        FormContactsList refused(properties);
        ADD_FAILURE() << "made without a ruler";
    } catch (const zendro::NodeNotFound& missing) {
        EXPECT_EQ(missing.child_name, u"ruler_button");
    }
}

} // namespace
