// The contact card: which rows it lists and in what order, what an entry row shows, and each
// action through a real tap on the row, watched at the far end (the stand-in handler programs
// record their argument vectors, the phone its call log), with the card closing after it.
#include "shell/forms/form_contact.h"

#include "model/contact_entry.h"
#include "skin_ui/node/child_binding.h"
#include "tests/shell/forms/contacts_skin.h"
#include "tests/support/launch_record.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace contacts_test;
using test::Launch;

// Field numbers of the store's table.
constexpr std::int32_t mobile = 0;
constexpr std::int32_t home = 3;
constexpr std::int32_t email = 9;
constexpr std::int32_t web = 12;
constexpr std::int32_t job_title = 14;

Contact contact_with(std::vector<ContactEntry> entries) {
    Contact contact;
    contact.first_name = u"Anna";
    contact.last_name = u"Lopez";
    contact.company = u"Acme";
    contact.entries = std::move(entries);
    return contact;
}

class ContactCardTest : public ContactsSkin {
protected:
    ContactCardTest() {
        for (const char* program : {"Windows/iexplore.exe", "Windows/Tmail.exe"}) {
            test::install_recorder(device, program);
        }
    }

    FormContact& show(const Contact& contact) {
        card->show(contact, {120, 160});
        draw(*card);
        return *card;
    }
    // The texts of the listed entries, head row apart.
    std::vector<std::u16string> listed() const {
        std::vector<std::u16string> texts;
        for (std::size_t i = 1; i < card->rows().size(); ++i) {
            texts.push_back(card->contact().entries[card->rows()[i]].text);
        }
        return texts;
    }
    // Row i of the list (0 the head), which must be in view.
    ListItem& row(std::size_t i) const { return *card->list().rows().at(i); }
    int row_top(std::size_t i) const { return 40 + 60 + 30 * (static_cast<int>(i) - 1); }
    void tap_action(std::size_t i) { tap(*card, 220, row_top(i) + 15); }
    void tap_sms(std::size_t i) { tap(*card, 180, row_top(i) + 15); }

    std::string call_log() {
        std::ifstream in(device.host("Temp/phone_calls.txt"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<FormContact> card = std::make_unique<FormContact>(properties);
};

TEST_F(ContactCardTest, EntriesAreListedByFieldAndLaterOtherFieldsAreLeftOut) {
    struct Case {
        std::vector<ContactEntry> entries;
        std::vector<std::u16string> listed;
    };
    const std::vector<Case> cases{
        {{{home, u"home"}, {mobile, u"mobile"}, {email, u"mail"}}, {u"mobile", u"home", u"mail"}},
        {{{job_title, u"boss"}}, {u"boss"}},
        {{{job_title, u"boss"}, {mobile, u"mobile"}}, {u"mobile"}},
        {{{web, u"w"}, {email, u"second"}, {email, u"first"}, {99, u"odd"}},
         {u"second", u"first", u"w"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        show(contact_with(c.entries));
        EXPECT_EQ(card->rows().front(), FormContact::head_row);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(card->list().count(), static_cast<int>(c.listed.size() + 1));
    }
}

TEST_F(ContactCardTest, RowsShowTheContactAndTheirEntries) {
    show(contact_with({{email, u"ann@example.com"}, {mobile, u"555"}, {web, u"http://x"}}));
    ASSERT_TRUE(on_stack(*card));
    ListItem& head = row(0);
    EXPECT_EQ(find_child_as<TextNode>(head, u"firstname")->text(), u"Anna");
    EXPECT_EQ(find_child_as<TextNode>(head, u"lastname")->text(), u"Lopez");
    EXPECT_EQ(find_child_as<TextNode>(head, u"company")->text(), u"Acme");
    // No photo: the skin's own picture.
    EXPECT_EQ(find_child_as<ImageNode>(head, u"photo")->picture(), card->default_photo());

    struct Expected {
        std::u16string big, small;
        int group;
        bool sms;
    };
    const std::vector<Expected> expected{
        {u"555", u"Cell", 0, true},
        {u"ann@example.com", u"Mail", 2, false},
        {u"http://x", u"Web", 3, false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ListItem& entry = row(i + 1);
        EXPECT_EQ(find_child_as<TextNode>(entry, u"big")->text(), expected[i].big);
        EXPECT_EQ(find_child_as<TextNode>(entry, u"small")->text(), expected[i].small);
        EXPECT_EQ(find_child_as<MultiNode>(entry, u"iconsN")->current(), expected[i].group);
        EXPECT_EQ(find_child_as<MultiNode>(entry, u"iconsP")->current(), expected[i].group);
        EXPECT_EQ(find_child_as<ButtonNode>(entry, u"sms")->visible(), expected[i].sms);
    }
}

TEST_F(ContactCardTest, TheHeadRowFramesTheStoresPhoto) {
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\n" + photo_line(48, test::red));
    model.load_contacts();
    ASSERT_EQ(model.contacts().size(), 1u);
    show(model.contacts().begin()->second.contact);
    expect_framed(find_child_as<ImageNode>(row(0), u"photo")->picture(), 0xF800);
}

TEST_F(ContactCardTest, EachActionStartsItsProgramWithTheEntryAsOneArgumentAndCloses) {
    const Contact anna = contact_with({{mobile, u"+1 555 0100"},
                                       {email, u"ann smith@example.com"},
                                       {web, u"https://example.com/a b"}});
    // Each started program records itself when it runs, so one is waited for before the next
    // action: programs started together may record in any order.
    show(anna);
    tap_sms(1);
    EXPECT_FALSE(on_stack(*card));
    test::wait_for_launches(device, 1);
    show(anna);
    tap_action(2);
    EXPECT_FALSE(on_stack(*card));
    test::wait_for_launches(device, 2);
    show(anna);
    tap_action(3);
    EXPECT_FALSE(on_stack(*card));
    EXPECT_EQ(test::wait_for_launches(device, 3),
              (std::vector<Launch>{
                  {"Tmail.exe", "-service \"SMS\" -to \"+1 555 0100\" -body \"\""},
                  {"Tmail.exe", "mailto:ann smith@example.com"},
                  {"iexplore.exe", "https://example.com/a b"},
              }));

    show(anna);
    tap_action(1);
    EXPECT_EQ(call_log(), "+1 555 0100\n");
    EXPECT_FALSE(on_stack(*card));
}

TEST_F(ContactCardTest, ATapThatStartsNothingLeavesTheCardOpen) {
    // A job title is the only entry: an "other" row, whose action does nothing.
    show(contact_with({{job_title, u"boss"}}));
    tap_action(1);
    EXPECT_TRUE(on_stack(*card));
    EXPECT_TRUE(test::recorded_launches(device).empty());
    EXPECT_EQ(call_log(), "");
}

TEST_F(ContactCardTest, BackAndCloseFormsTakeTheCardOff) {
    show(contact_with({}));
    tap(*card, 10, 10); // btnBack
    EXPECT_FALSE(on_stack(*card));
    const std::size_t forms = application->form_count();
    model.notify(ModelEvent{ModelFlag::close_forms}); // hidden: nothing changes
    EXPECT_EQ(application->form_count(), forms);
    show(contact_with({}));
    ASSERT_TRUE(on_stack(*card));
    EXPECT_TRUE(application->is_popup(application->form_count() - 1));
    model.notify(ModelEvent{ModelFlag::close_forms});
    EXPECT_FALSE(on_stack(*card));
}

} // namespace
