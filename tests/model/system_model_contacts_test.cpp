// The model's contacts map over vCard files in a scratch device: a full load, lookups by id that
// fall back to the store, and the names shown for a contact.
#include "ce/com/com.h"
#include "ce/kernel/module.h"
#include "model/system_model.h"
#include "tests/model/contact_files.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SystemModelContactsTest : public testing::Test {
protected:
    SystemModelContactsTest() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
    }
    ~SystemModelContactsTest() override {
        model.reset();
        CoUninitialize();
    }

    // The store's id of the contact in a file, as a full read sees it.
    std::int32_t id_in_store(std::size_t index) {
        std::vector<Contact> contacts;
        model->contacts_source().load_all(contacts);
        return contacts.at(index).id;
    }

    test::ScratchDevice device;
    test::ContactFiles files{device};
    std::unique_ptr<SystemModel> model;
};

TEST_F(SystemModelContactsTest, LoadKeepsEveryReadContactUnderItsId) {
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\nTEL;TYPE=CELL:555-1\r\n");
    files.write("b.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Half;Done\r\n");
    files.write_card("c.vcf", "2.1", "ORG:Acme\r\nTEL;PAGER:77\r\n");

    model->load_contacts();
    const auto& contacts = model->contacts();
    // The card that cannot be read is no contact: nothing is kept under id 0.
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_FALSE(contacts.contains(0));

    std::vector<std::u16string> shown;
    for (const auto& [id, info] : contacts) {
        EXPECT_EQ(id, info.contact.id);
        EXPECT_EQ(info.type, u"contact");
        shown.push_back(info.display_name);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Acme", u"Anna Lopez"}));

    // The map is not cleared by a later load: a contact gone from the store stays.
    files.remove("a.vcf");
    model->load_contacts();
    EXPECT_EQ(model->contacts().size(), 2u);
}

TEST_F(SystemModelContactsTest, LookupByIdReadsTheStoreUntilTheContactIsFound) {
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\nTEL;TYPE=CELL:555-1\r\n");
    const std::int32_t id = id_in_store(0);
    files.remove("a.vcf");

    // Not in the store: an empty contact, and nothing kept.
    Contact out;
    out.first_name = u"stale";
    const Contact missing = model->contact_by_id(out, id);
    EXPECT_EQ(missing.id, 0);
    EXPECT_EQ(missing.first_name, u"");
    EXPECT_EQ(out.first_name, u"");
    EXPECT_TRUE(model->contacts().empty());

    // The next lookup reads the store again and keeps what it finds.
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\nTEL;TYPE=CELL:555-1\r\n");
    const Contact found = model->contact_by_id(out, id);
    EXPECT_EQ(found.id, id);
    EXPECT_EQ(found.first_name, u"Anna");
    EXPECT_EQ(out.last_name, u"Lopez");
    ASSERT_TRUE(model->contacts().contains(id));
    EXPECT_EQ(model->contacts().at(id).type, u"contact");
    EXPECT_EQ(model->contacts().at(id).display_name, u"Anna Lopez");

    // Once kept, the contact comes from the map, even when the store no longer has it.
    files.remove("a.vcf");
    EXPECT_EQ(model->contact_by_id(out, id).first_name, u"Anna");
}

TEST(SystemModelDisplayName, FirstAndLastNameElseTheOneThereIsElseTheCompany) {
    struct Case {
        std::u16string first, last, company, shown;
    };
    const Case cases[] = {
        {u"Anna", u"Lopez", u"Acme", u"Anna Lopez"},
        {u"Anna", u"", u"Acme", u"Anna"},
        {u"", u"Lopez", u"Acme", u"Lopez"},
        {u"", u"", u"Acme", u"Acme"},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        Contact contact;
        contact.first_name = c.first;
        contact.last_name = c.last;
        contact.company = c.company;
        std::u16string out = u"stale";
        EXPECT_EQ(SystemModel::display_name(out, contact), c.shown);
        EXPECT_EQ(out, c.shown);
    }
}

} // namespace
