// Reading contacts from vCard files in a scratch device: every version through the fixed set of
// properties, the progress of a full read, single reads by id, and photos fitted to a box and
// compared pixel by pixel.
#include "model/contacts_source.h"

#include "ce/com/com.h"
#include "ce/display/surface.h"
#include "model/contacts_listener.h"
#include "tests/model/contact_files.h"
#include "tests/support/png_image.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using test::blue;
using test::red;
using test::rgb565_of;

// One progress call appends one element to each vector, so equal positions describe the same call.
// Comparing whole vectors checks the number and order of calls too.
class ProgressRecorder : public ContactsListener {
public:
    void progress(ContactsSource& source, std::size_t index, std::size_t total) override {
        sources.push_back(&source);
        indices.push_back(index);
        totals.push_back(total);
    }

    std::vector<ContactsSource*> sources;
    std::vector<std::size_t> indices;
    std::vector<std::size_t> totals;
};

// Member order matters: files takes its folder from device, and the source reports to listener, so
// each is declared after what it uses. The runtime is initialised in the constructor body, while
// source_ is still null.
class ContactsSourceTest : public testing::Test {
protected:
    ContactsSourceTest() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ContactsSourceTest() override {
        // Members are destroyed only after this body has run. Without the reset the source would
        // outlive the runtime it was made under.
        source_.reset();
        CoUninitialize();
    }

    std::vector<Contact> load_all() {
        std::vector<Contact> contacts;
        source().load_all(contacts);
        return contacts;
    }

    // The source is made once the device and the runtime are there.
    ContactsSource& source() {
        // Later calls return the same object, so a test can compare &source() with the address the
        // listener was given during a read.
        if (!source_) {
            source_ = std::make_unique<ContactsSource>(listener);
        }
        return *source_;
    }

    test::ScratchDevice device;
    test::ContactFiles files{device};
    ProgressRecorder listener;

private:
    std::unique_ptr<ContactsSource> source_;
};

using Entry = std::tuple<std::int32_t, std::int32_t, std::u16string>; // kind, field, text

// Flattens the entries into tuples in their stored order, so that one comparison checks kind,
// field, text, order and number.
std::vector<Entry> entries_of(const Contact& contact) {
    std::vector<Entry> entries;
    for (const ContactEntry& entry : contact.entries) {
        entries.emplace_back(entry.kind(), entry.field(), entry.text);
    }
    return entries;
}

TEST_F(ContactsSourceTest, ReadsCardsOfEveryVersionIntoEntriesInFieldOrder) {
    // The lines are in another order than the fields, so that the entries' order is the table's.
    files.write_card("a.vcf", "3.0",
                     "FN:Anna Lopez\r\nURL:http://anna.example.org\r\nTEL;TYPE=PAGER:555-7\r\n"
                     "TEL;TYPE=HOME,FAX:555-8\r\nTEL;TYPE=WORK,FAX:555-9\r\nEMAIL:a@example.org\r\n"
                     "TEL;TYPE=CELL:555-1\r\nTEL;TYPE=WORK:555-2\r\nTEL;TYPE=WORK:555-3\r\n"
                     "TEL;TYPE=HOME:555-4\r\nTEL;TYPE=HOME:555-5\r\nTEL;TYPE=CAR:555-6\r\n"
                     "EMAIL:b@example.org\r\nEMAIL:c@example.org\r\nN:Lopez;Anna;Maria;;Jr.\r\n"
                     "ORG:Acme;Sales\r\nTITLE:Engineer\r\nNICKNAME:Annie\r\n");
    // Version 2.1 writes types as bare parameters and can encode text: =C3=BC is the two UTF-8
    // bytes of one letter. The card has no FN line, so no entry of field 22 is expected.
    files.write_card(
        "b.vcf", "2.1",
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen\r\n"
        "TEL;WORK;VOICE:555-20\r\nTEL;CELL:555-21\r\nEMAIL;INTERNET:jm@example.org\r\n");
    // The phone is a URI here, and its tel: scheme must not reach the entry. The empty components
    // at the end of N give no entries, and an ORG of one component gives a company but no entry of
    // field 16.
    files.write_card("c.vcf", "4.0",
                     "FN:Cy Cole\r\nN:Cole;Cy;;;\r\nTEL;TYPE=cell;VALUE=uri:tel:+1-555-0100\r\n"
                     "EMAIL;TYPE=work:cy@example.org\r\nURL:https://cy.example.org\r\n"
                     "ORG:Cole Works\r\n");
    files.write_card("d.vcf", "2.1", "N:Pager;Paul\r\nTEL;PAGER:555-77\r\n");

    const std::vector<Contact> contacts = load_all();
    ASSERT_EQ(contacts.size(), 4u);

    const Contact& anna = contacts[0];
    EXPECT_EQ(anna.first_name, u"Anna");
    EXPECT_EQ(anna.last_name, u"Lopez");
    EXPECT_EQ(anna.company, u"Acme");
    // The field follows from type and occurrence: the CELL number takes field 0, the two WORK
    // numbers 1 and 2, the two HOME numbers 3 and 4, CAR 5. Repeated types keep the card's order,
    // so 555-2 comes before 555-3. Of N, Maria becomes field 13 and Jr. field 14, while the empty
    // component between them gives nothing. A field without a value, such as 18, is left out
    // rather than stored empty.
    EXPECT_EQ(entries_of(anna), (std::vector<Entry>{
                                    {0, 0, u"555-1"},          {0, 1, u"555-2"},
                                    {0, 2, u"555-3"},          {0, 3, u"555-4"},
                                    {0, 4, u"555-5"},          {0, 5, u"555-6"},
                                    {1, 9, u"a@example.org"},  {1, 10, u"b@example.org"},
                                    {1, 11, u"c@example.org"}, {2, 12, u"http://anna.example.org"},
                                    {4, 13, u"Maria"},         {4, 14, u"Jr."},
                                    {4, 15, u"Annie"},         {4, 16, u"Sales"},
                                    {4, 17, u"Engineer"},      {4, 19, u"555-9"},
                                    {4, 20, u"555-8"},         {4, 21, u"555-7"},
                                    {4, 22, u"Anna Lopez"},
                                }));

    const Contact& jurgen = contacts[1];
    EXPECT_EQ(jurgen.first_name, u"J\u00fcrgen");
    EXPECT_EQ(jurgen.last_name, u"M\u00fcller");
    EXPECT_EQ(jurgen.company, u"");
    // The WORK number stands first in the card, yet the CELL number leads the entries because its
    // field is lower.
    EXPECT_EQ(
        entries_of(jurgen),
        (std::vector<Entry>{{0, 0, u"555-21"}, {0, 1, u"555-20"}, {1, 9, u"jm@example.org"}}));

    const Contact& cy = contacts[2];
    EXPECT_EQ(cy.first_name, u"Cy");
    EXPECT_EQ(cy.last_name, u"Cole");
    EXPECT_EQ(cy.company, u"Cole Works");
    EXPECT_EQ(entries_of(cy), (std::vector<Entry>{{0, 0, u"+1-555-0100"},
                                                  {1, 9, u"cy@example.org"},
                                                  {2, 12, u"https://cy.example.org"},
                                                  {4, 22, u"Cy Cole"}}));

    const Contact& paul = contacts[3];
    EXPECT_EQ(entries_of(paul), (std::vector<Entry>{{4, 21, u"555-77"}}));
    EXPECT_EQ(paul.entries[0].field_name(), std::u16string(u"PagerNumber"));

    // Every contact has its own id; no photo is loaded by a read.
    for (const Contact& contact : contacts) {
        EXPECT_NE(contact.id, 0);
        EXPECT_TRUE(contact.photo.is_default());
    }
    EXPECT_NE(contacts[0].id, contacts[1].id);
    EXPECT_NE(contacts[2].id, contacts[3].id);
}

TEST_F(ContactsSourceTest, AFullReadReportsProgressExceptAtEveryTwentyFifthContact) {
    for (int i = 0; i < 60; ++i) {
        // The leading zero makes name order equal to number order. Without it c10.vcf would sort
        // before c2.vcf, and contacts[59] would not be the card numbered 59.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        files.write_card("c" + number + ".vcf", "3.0", "N:Number;" + number + "\r\n");
    }
    const std::vector<Contact> contacts = load_all();
    ASSERT_EQ(contacts.size(), 60u);
    EXPECT_EQ(contacts[59].first_name, u"59");

    std::vector<std::size_t> expected;
    // Positions count from 0, and 0, 25 and 50 are skipped, so 57 of the 60 contacts are reported.
    // The loop can start at 1 because 0 is a multiple of 25 as well.
    for (std::size_t i = 1; i < 60; ++i) {
        if (i % 25 != 0) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(listener.indices, expected);
    EXPECT_EQ(listener.totals, std::vector<std::size_t>(expected.size(), 60));
    EXPECT_EQ(listener.sources, std::vector<ContactsSource*>(expected.size(), &source()));
}

TEST_F(ContactsSourceTest, AnUnreadableCardStaysAnEmptyElementAndReportsNothing) {
    // Written with write because write_card adds the END:VCARD line, and this card must lack it.
    files.write("a.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Half;Done\r\n");
    files.write_card("b.vcf", "3.0", "N:Whole;Bea\r\n");
    files.write_card("c.vcf", "3.0", "N:Whole;Cid\r\n");

    const std::vector<Contact> contacts = load_all();
    ASSERT_EQ(contacts.size(), 3u);
    // The failed card keeps its place with default values, so the positions of the later cards do
    // not shift.
    EXPECT_EQ(contacts[0].id, 0);
    EXPECT_EQ(contacts[0].first_name, u"");
    EXPECT_TRUE(contacts[0].entries.empty());
    EXPECT_EQ(contacts[1].first_name, u"Bea");
    EXPECT_EQ(contacts[2].first_name, u"Cid");
    EXPECT_EQ(listener.indices, (std::vector<std::size_t>{1, 2}));
}

TEST_F(ContactsSourceTest, WithoutTheStoreNothingIsRead) {
    // Without the component runtime the store's application cannot be made.
    CoUninitialize();
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\n");
    // The two elements show that a failed read leaves the vector alone: neither its size nor its
    // content changes.
    std::vector<Contact> contacts(2);
    contacts[1].first_name = u"kept";
    source().load_all(contacts);
    EXPECT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[1].first_name, u"kept");

    Contact contact;
    contact.id = 1;
    EXPECT_FALSE(source().read_contact(contact));
    source().load_photo(contact, 40, 40);
    EXPECT_TRUE(contact.photo.is_default());
    // The fixture's destructor calls CoUninitialize once more, and that call needs a
    // CoInitializeEx to match it.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

TEST_F(ContactsSourceTest, ReadsOneContactByItsId) {
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\nTEL;TYPE=CELL:555-1\r\n");
    // The ids come from the store, so a full read is needed to learn one.
    const std::int32_t id = load_all().at(0).id;

    Contact contact;
    contact.id = id;
    // The comparison below allows a single entry, so the read has to replace this one and not add
    // to it.
    contact.entries.emplace_back(3, u"stale");
    ASSERT_TRUE(source().read_contact(contact));
    EXPECT_EQ(contact.id, id);
    EXPECT_EQ(contact.first_name, u"Anna");
    EXPECT_EQ(entries_of(contact), (std::vector<Entry>{{0, 0, u"555-1"}}));

    // An id the store does not have leaves the contact as it was.
    files.remove("a.vcf");
    contact.first_name = u"kept";
    EXPECT_FALSE(source().read_contact(contact));
    EXPECT_EQ(contact.first_name, u"kept");
    EXPECT_EQ(contact.id, id);
}

// --- Photos

using PixelRule = std::function<std::uint16_t(int x, int y)>;

// One picture and the box it is fitted to. image gives the colour at picture coordinates as
// 0xAARRGGBB; expected gives the RGB565 pixel at box coordinates, so it already includes scaling,
// centring and clear margins.
struct PhotoCase {
    const char* what;
    // The card's file name stem, version and how it carries its picture.
    std::string name;
    std::string version;
    // base64 and data_uri put the picture into the PHOTO line; beside leaves that line out and
    // relies on a PNG file with the card's stem.
    enum Carried { base64, data_uri, beside } carried;
    int image_width, image_height;
    std::function<std::uint32_t(int, int)> image;
    int box_width, box_height;
    PixelRule expected;
};

// The case's name becomes the last name, by which the test finds the contact again after the read.
std::string card_lines(const PhotoCase& c, const std::string& png) {
    const std::string name = "N:" + c.name + ";Photo\r\n";
    switch (c.carried) {
    case PhotoCase::base64:
        return name +
               (c.version == "2.1" ? "PHOTO;ENCODING=BASE64;TYPE=PNG:"
                                   : "PHOTO;ENCODING=b;TYPE=PNG:") +
               test::standard_base64(png) + "\r\n";
    case PhotoCase::data_uri:
        return name + "PHOTO:data:image/png;base64," + test::standard_base64(png) + "\r\n";
    case PhotoCase::beside:
        return name;
    }
    return name;
}

// Full red and full blue without green. No picture in these cases yields this value, so a clear
// pixel cannot be mistaken for one of the picture.
constexpr std::uint16_t clear = 0xF81F;

// Column and row go into separate channels, for example gradient(1, 2) = 0xFF0C3040. Steps of 12
// in red and 24 in green survive the reduction to RGB565, so a shift by one pixel is noticed. A
// product above 255 would spill into the next channel; in the 20 x 10 picture the largest is 19 *
// 12 = 228.
std::uint32_t gradient(int x, int y) {
    return 0xFF000040u | static_cast<std::uint32_t>(x * 12) << 16 |
           static_cast<std::uint32_t>(y * 24) << 8;
}

TEST_F(ContactsSourceTest, FitsPhotosToTheBoxPixelByPixel) {
    // A picture that exceeds the box on some side is scaled by its shorter side: a landscape one
    // to the box height, a portrait one to the box width. So 200 x 100 in 40 x 40 becomes 80 x 40
    // and loses 20 columns left and right, which puts the colour change of column 100 at x = 20.
    // 80 x 50 in 100 x 40 becomes 64 x 40, with (100 - 64) / 2 = 18 clear columns on both sides.
    // Height is cut or left clear at the bottom.
    const PhotoCase cases[] = {
        {"smaller than the box: kept, centred on a clear box", "kept", "3.0", PhotoCase::base64, 20,
         10, gradient, 40, 40,
         [](int x, int y) {
             // The offsets centre the picture: (40 - 20) / 2 = 10 and (40 - 10) / 2 = 15.
             const bool inside = x >= 10 && x < 30 && y >= 15 && y < 25;
             return inside ? rgb565_of(gradient(x - 10, y - 15)) : clear;
         }},
        {"wide: scaled to 80 x 40, its middle shown", "wide", "2.1", PhotoCase::base64, 200, 100,
         [](int x, int) { return x < 100 ? red : blue; }, 40, 40,
         [](int x, int) { return rgb565_of(x < 20 ? red : blue); }},
        {"tall: scaled to 40 x 80, its top shown", "tall", "3.0", PhotoCase::beside, 100, 200,
         [](int, int y) { return y < 50 ? red : blue; }, 40, 40,
         [](int, int y) { return rgb565_of(y < 20 ? red : blue); }},
        {"scaled narrower than the box: clear at the sides", "narrow", "4.0", PhotoCase::data_uri,
         80, 50, [](int, int) { return red; }, 100, 40,
         [](int x, int) { return x >= 18 && x < 82 ? rgb565_of(red) : clear; }},
        {"scaled shorter than the box: clear below", "short", "3.0", PhotoCase::beside, 50, 100,
         [](int, int) { return red; }, 40, 100,
         [](int, int y) { return y < 80 ? rgb565_of(red) : clear; }},
        {"one pixel wide: only its top reaches the box", "column", "3.0", PhotoCase::base64, 1,
         10000, [](int, int y) { return y == 0 ? red : blue; }, 40, 40,
         [](int, int) { return rgb565_of(red); }},
        {"one pixel high: only its middle reaches the box", "row", "4.0", PhotoCase::data_uri,
         10000, 1, [](int x, int) { return x < 5000 ? red : blue; }, 40, 40,
         [](int x, int) { return rgb565_of(x < 20 ? red : blue); }},
    };
    for (const PhotoCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = test::png_of(c.image_width, c.image_height, c.image);
        files.write_card(c.name + ".vcf", c.version, card_lines(c, png));
        if (c.carried == PhotoCase::beside) {
            files.write(c.name + ".png", png);
        }
    }
    const std::vector<Contact> read = load_all();
    for (const PhotoCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Contacts come in the order of their file names, not of the table, so each is looked up.
        // Widening char by char is enough because the names are ASCII.
        const auto found = std::find_if(read.begin(), read.end(), [&](const Contact& contact) {
            return contact.last_name == std::u16string(c.name.begin(), c.name.end());
        });
        ASSERT_NE(found, read.end());
        Contact contact = *found;
        source().load_photo(contact, c.box_width, c.box_height);
        ASSERT_FALSE(contact.photo.is_default());
        const ce::Surface* surface = contact.photo.bitmap.get()->surface();
        ASSERT_NE(surface, nullptr);
        // Fatal, because the loops below index the surface up to the box size.
        ASSERT_EQ(surface->width(), c.box_width);
        ASSERT_EQ(surface->height(), c.box_height);
        EXPECT_EQ(contact.photo.source_end, (Point{c.box_width, c.box_height}));
        int wrong = 0;
        for (int y = 0; y < c.box_height; ++y) {
            for (int x = 0; x < c.box_width; ++x) {
                const std::uint16_t pixel = surface->row(y)[x];
                // The && evaluates wrong++ for mismatches alone, so all of them are counted while
                // only the first five are printed.
                if (pixel != c.expected(x, y) && wrong++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel
                                  << ", not " << c.expected(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ContactsSourceTest, APhotoThatCannotBeHadIsEmpty) {
    const std::string png = test::png_of(100, 20, [](int, int) { return red; });
    files.write_card("a.vcf", "3.0",
                     "N:Has;Photo\r\nPHOTO;ENCODING=b;TYPE=PNG:" + test::standard_base64(png) +
                         "\r\n");
    files.write_card("b.vcf", "3.0", "N:No;Photo\r\n");
    // The base64 itself is valid, so the failure comes from its content and not from the encoding.
    files.write_card("c.vcf", "3.0",
                     "N:Bad;Photo\r\nPHOTO;ENCODING=b;TYPE=PNG:" +
                         test::standard_base64("not a picture at all") + "\r\n");
    const std::vector<Contact> read = load_all();
    ASSERT_EQ(read.size(), 3u);

    struct Failure {
        const char* what;
        Contact contact;
        int width, height;
    };
    Contact unknown;
    unknown.id = read[0].id + 1;
    const Failure failures[] = {
        {"a box without width", read[0], 0, 40},
        {"a box without height", read[0], 40, 0},
        {"no box", read[0], 0, 0},
        {"no photo", read[1], 40, 40},
        {"a photo that is no picture", read[2], 40, 40},
        {"an id the store does not have", unknown, 40, 40},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        Contact contact = failure.contact;
        // A photo loaded before is replaced by the empty one.
        source().load_photo(contact, 10, 10);
        // With read[0] the load before this one had a usable box, so the empty photo shows that a
        // failing call clears the old one and does not merely return.
        source().load_photo(contact, failure.width, failure.height);
        EXPECT_TRUE(contact.photo.is_default());
    }
    Contact contact = read[0];
    source().load_photo(contact, 40, 40);
    EXPECT_FALSE(contact.photo.is_default());
}

} // namespace
