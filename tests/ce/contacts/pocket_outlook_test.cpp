/*
 * Tests the contact store through its COM interfaces, against vCard and picture files written into
 * the Contacts folder of a scratch device. The fixture initialises COM and makes the folder. A
 * test then writes its files, logs on, takes the folder's item collection and reads items by
 * position or by object id. Text properties come back in one buffer that the fixture keeps between
 * reads and frees at the end, while pictures come back as streams that the imaging factory
 * decodes.
 */
#include "ce/com/co_create_instance.h"
#include "ce/com/com.h"
#include "ce/contacts/contact_properties.h"
#include "ce/files/file_handle.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/png_file.h"
#include "ce/imaging/imaging.h"
#include "ce/kernel/heap.h"
#include "platform/base64.h"
#include "platform/com_ptr.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    // Binary mode keeps line ends and picture bytes as given. The temporary stream closes at the
    // end of the statement, so the file is complete before the store looks at it.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A PNG of width x height whose pixels are all `argb`.
std::string png_of(int width, int height, std::uint32_t argb) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        // The decoder's order is red, green, blue, alpha, so 0xFFFF0000 becomes the bytes FF 00 00
        // FF, an opaque red.
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                     static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
    }
    const std::vector<std::uint8_t> bytes = ce::encode_png(width, height, 4, rgba.data());
    return std::string(bytes.begin(), bytes.end());
}

// Turns '-' and '_' of the URL-safe alphabet into '+' and '/', which inline photos in a vCard use.
// Other characters pass unchanged.
std::string standard_base64(const std::string& bytes) {
    std::string text = base64_encode(bytes.data(), static_cast<int>(bytes.size()));
    for (char& c : text) {
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    return text;
}

// The request the shell makes: the object id, the names and company, then the entry properties.
const CEPROPID requested[] = {PIMPR_OID,
                              PIMPR_FIRST_NAME,
                              PIMPR_LAST_NAME,
                              PIMPR_COMPANY_NAME,
                              PIMPR_MOBILE_TELEPHONE_NUMBER,
                              PIMPR_BUSINESS_TELEPHONE_NUMBER,
                              PIMPR_EMAIL1_ADDRESS,
                              PIMPR_PAGER_NUMBER};
constexpr WORD requested_count = sizeof requested / sizeof requested[0];

// One contact as read back. A property the store did not find has no entry in texts, so comparing
// the whole map also proves that nothing unexpected was found.
struct ReadContact {
    OID id = 0;
    std::map<CEPROPID, std::u16string> texts;
};

// Interface pointers held by a test body are released when the body ends, which is before TearDown
// closes COM. A pointer kept as a fixture member would outlive that call.
class ContactsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        contacts_ = device_.host("My Documents/Contacts");
        std::filesystem::create_directories(contacts_);
    }
    void TearDown() override {
        // GetProps is given the process heap to allocate from, so the buffer has to go back to the
        // same heap.
        HeapFree(GetProcessHeap(), 0, buffer_);
        CoUninitialize();
    }

    // Creates the application object as IUnknown, asks it for the wider interface and logs on. The
    // log-on matters: after Logoff, GetDefaultFolder fails.
    ComPtr<IPOutlookApp2> logged_on_app() {
        ComPtr<IUnknown> unknown;
        EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   unknown.put_void()),
                  S_OK);
        ComPtr<IPOutlookApp2> app;
        EXPECT_EQ(unknown->QueryInterface(IID_IPOutlookApp2, app.put_void()), S_OK);
        EXPECT_EQ(app->Logon(0), S_OK);
        return app;
    }

    // Goes from the application to its contacts folder, to the folder's items, to the interface
    // that has GetProps. Each call asks for the collection afresh, which lets a test look again
    // after changing the folder.
    ComPtr<IPOlItems2> contact_items(IPOutlookApp2* app) {
        ComPtr<IFolder> folder;
        EXPECT_EQ(app->GetDefaultFolder(olFolderContacts, folder.put()), S_OK);
        ComPtr<IPOutlookItemCollection> items;
        EXPECT_EQ(folder->get_Items(items.put()), S_OK);
        ComPtr<IPOlItems2> items2;
        EXPECT_EQ(items->QueryInterface(IID_IPOlItems2, items2.put_void()), S_OK);
        return items2;
    }

    // Reads buffer_ as the last successful GetProps left it, with one value for each requested
    // property in the order of the request. The strings are copied out, because they belong to the
    // buffer and the next read may overwrite or move them.
    ReadContact values() const {
        ReadContact contact;
        for (WORD i = 0; i < requested_count; ++i) {
            EXPECT_EQ(buffer_[i].propid, requested[i]);
            // The value of a property that was not found is not looked at. For the object id that
            // leaves id at 0, which the tests treat as no id.
            if ((buffer_[i].wFlags & CEDB_PROPNOTFOUND) != 0) {
                continue;
            }
            if (requested[i] == PIMPR_OID) {
                contact.id = buffer_[i].val.ulVal;
            } else {
                contact.texts[requested[i]] = buffer_[i].val.lpwstr;
            }
        }
        return contact;
    }

    test::ScratchDevice device_;
    std::filesystem::path contacts_;
    // Passed again to each GetProps together with size_. With CEDB_ALLOWREALLOC the call may
    // replace the buffer by a larger one and update both.
    CEPROPVAL* buffer_ = nullptr;
    ULONG size_ = 0;
};

// Covers listing, reading by position, reading by object id and logging off. The expected order is
// anna, the two cards of Bea, then broken, so upper and lower case do not separate the names:
// plain character order would put "Bea" first.
TEST_F(ContactsStore, ListsEveryFileAndFailsTheReadOfOneThatIsNoCard) {
    write_file(
        contacts_ / "anna.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lopez;Anna\r\nTEL;TYPE=CELL:555-1\r\nEND:VCARD\r\n");
    // Two cards in one file become two items, and the upper-case extension counts as a card file
    // too.
    write_file(contacts_ / "Bea.VCF",
               "BEGIN:VCARD\nVERSION:2.1\nORG:Acme\nTEL;PAGER:77\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:4.0\nN:Cole;Cy\nEMAIL:cy@example.org\nEND:VCARD\n");
    write_file(contacts_ / "broken.vcf", "BEGIN:VCARD\nN:Half;Done\n");
    // A whole card, but under another extension, so it must not be listed.
    write_file(contacts_ / "notes.txt", "BEGIN:VCARD\nN:Not;Listed\nEND:VCARD\n");

    ComPtr<IPOutlookApp2> app = logged_on_app();
    ComPtr<IPOlItems2> items = contact_items(app.get());
    int count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    // One card in anna.vcf, two in Bea.VCF and the unfinished one in broken.vcf, which is counted
    // although it cannot be read.
    ASSERT_EQ(count, 4);

    std::vector<ReadContact> read;
    // Positions start at 1, so read[0] is item 1. Item 4 is the unfinished card and is left for
    // the failure check below.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(items->GetProps(i, requested, CEDB_ALLOWREALLOC, requested_count, &buffer_,
                                  &size_, GetProcessHeap()),
                  S_OK);
        read.push_back(values());
    }
    EXPECT_EQ(read[0].texts,
              (std::map<CEPROPID, std::u16string>{{PIMPR_FIRST_NAME, u"Anna"},
                                                  {PIMPR_LAST_NAME, u"Lopez"},
                                                  {PIMPR_MOBILE_TELEPHONE_NUMBER, u"555-1"}}));
    EXPECT_EQ(read[1].texts, (std::map<CEPROPID, std::u16string>{{PIMPR_COMPANY_NAME, u"Acme"},
                                                                 {PIMPR_PAGER_NUMBER, u"77"}}));
    EXPECT_EQ(read[2].texts,
              (std::map<CEPROPID, std::u16string>{{PIMPR_FIRST_NAME, u"Cy"},
                                                  {PIMPR_LAST_NAME, u"Cole"},
                                                  {PIMPR_EMAIL1_ADDRESS, u"cy@example.org"}}));
    for (const ReadContact& contact : read) {
        EXPECT_NE(contact.id, 0u);
    }
    // Cards from the same file still need ids of their own.
    EXPECT_NE(read[1].id, read[2].id);

    // The card without its end is an item whose read fails, leaving the buffer as it was.
    CEPROPVAL* const before = buffer_;
    EXPECT_EQ(items->GetProps(4, requested, CEDB_ALLOWREALLOC, requested_count, &buffer_, &size_,
                              GetProcessHeap()),
              E_FAIL);
    EXPECT_EQ(buffer_, before);
    // One past the last position is a bad argument, unlike item 4, which exists but cannot be
    // read.
    EXPECT_EQ(items->GetProps(5, requested, CEDB_ALLOWREALLOC, requested_count, &buffer_, &size_,
                              GetProcessHeap()),
              E_INVALIDARG);

    // Without leave to grow, a buffer that is too small is refused.
    CEPROPVAL* small = nullptr;
    ULONG small_size = 0;
    // The buffer is null with size 0, and the flags are 0 where the other reads pass
    // CEDB_ALLOWREALLOC.
    EXPECT_EQ(
        items->GetProps(1, requested, 0, requested_count, &small, &small_size, GetProcessHeap()),
        static_cast<HRESULT>(0x8007007A));

    // Items by object id are read from the folder as it is now; ids stay the same.
    ComPtr<IItem> item;
    ASSERT_EQ(app->GetItemFromOidEx(read[2].id, 0, item.put()), S_OK);
    ASSERT_EQ(item->GetProps(requested, CEDB_ALLOWREALLOC, requested_count, &buffer_, &size_,
                             GetProcessHeap()),
              S_OK);
    EXPECT_EQ(values().texts, read[2].texts);
    EXPECT_EQ(app->GetItemFromOidEx(0, 0, item.put()), E_FAIL);
    // Deleting the file makes the id of its card fail on the same logged-on application, while the
    // id from anna.vcf still finds its item.
    std::filesystem::remove(contacts_ / "Bea.VCF");
    EXPECT_EQ(app->GetItemFromOidEx(read[2].id, 0, item.put()), E_FAIL);
    ASSERT_EQ(app->GetItemFromOidEx(read[0].id, 0, item.put()), S_OK);

    EXPECT_EQ(app->Logoff(), S_OK);
    ComPtr<IFolder> folder;
    EXPECT_EQ(app->GetDefaultFolder(olFolderContacts, folder.put()), E_FAIL);
}

// Both an existing empty folder and a missing one must give a successful count of 0, not an error.
TEST_F(ContactsStore, AnEmptyFolderOrNoFolderHasNoItems) {
    ComPtr<IPOutlookApp2> app = logged_on_app();
    // Starts at -1 so that the 0 expected first must have been written by the call.
    int count = -1;
    ASSERT_EQ(contact_items(app.get())->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    // Removing the directory this way works because it is empty: std::filesystem::remove does not
    // delete a directory with content.
    std::filesystem::remove(contacts_);
    ASSERT_EQ(contact_items(app.get())->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

// Opens the item's picture and decodes it; the image's size, or nothing.
std::optional<std::pair<UINT, UINT>> photo_size(IItem* item, ComPtr<IImage>* out = nullptr) {
    ComPtr<IStream> stream;
    // A property that does not open and a stream that does not decode both give nothing, so a
    // caller that must tell them apart has to call OpenProperty itself.
    if (item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, stream.put()) != S_OK) {
        return std::nullopt;
    }
    ComPtr<IImagingFactory> factory;
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IImagingFactory, factory.put_void()),
              S_OK);
    ComPtr<IImage> image;
    if (factory->CreateImageFromStream(stream.get(), image.put()) != S_OK) {
        return std::nullopt;
    }
    ImageInfo info{};
    EXPECT_EQ(image->GetImageInfo(&info), S_OK);
    if (out != nullptr) {
        *out = image;
    }
    return std::pair{info.Width, info.Height};
}

// Six cards, a to f, become items 1 to 6. The three real pictures differ in size, so the size
// alone shows which one was opened: 20 x 10 inline in 3.0, 3 x 7 in a 4.0 data URI, 5 x 6 in a
// file beside the card.
TEST_F(ContactsStore, PhotosInlineAndBeside) {
    const std::string red = png_of(20, 10, 0xFFFF0000);
    write_file(contacts_ / "a.vcf",
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;A\r\nPHOTO;ENCODING=b;TYPE=PNG:" +
                   standard_base64(red) + "\r\nEND:VCARD\r\n");
    write_file(contacts_ / "b.vcf",
               "BEGIN:VCARD\nVERSION:4.0\nN:B;B\nPHOTO:data:image/png;base64," +
                   standard_base64(png_of(3, 7, 0xFF00FF00)) + "\nEND:VCARD\n");
    write_file(contacts_ / "c.vcf", "BEGIN:VCARD\nVERSION:2.1\nN:C;C\nEND:VCARD\n");
    // The picture is matched to c.vcf by its name without the extension, and the difference in
    // case must not matter.
    write_file(contacts_ / "C.PNG", png_of(5, 6, 0xFF0000FF));
    write_file(contacts_ / "d.vcf", "BEGIN:VCARD\nVERSION:2.1\nN:D;D\nEND:VCARD\n");
    write_file(contacts_ / "d.jpg", ""); // a zero-sized photo is none
    // An empty inline value in e, and in f valid base64 whose bytes are no image. Both must end
    // without a picture.
    write_file(contacts_ / "e.vcf",
               "BEGIN:VCARD\nVERSION:3.0\nN:E;E\nPHOTO;ENCODING=b:\nEND:VCARD\n");
    write_file(contacts_ / "f.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:F;F\nPHOTO;ENCODING=b:" +
                                        standard_base64("not a picture") + "\nEND:VCARD\n");

    ComPtr<IPOutlookApp2> app = logged_on_app();
    ComPtr<IPOlItems2> items = contact_items(app.get());
    int count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    ASSERT_EQ(count, 6);
    const std::optional<std::pair<UINT, UINT>> expected[] = {std::pair{20u, 10u}, std::pair{3u, 7u},
                                                             std::pair{5u, 6u},   std::nullopt,
                                                             std::nullopt,        std::nullopt};
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE(i);
        ComPtr<IItem> item;
        ASSERT_EQ(items->Item(i, item.put()), S_OK);
        EXPECT_EQ(photo_size(item.get()), expected[i - 1]);
    }

    ComPtr<IItem> item;
    ASSERT_EQ(items->Item(4, item.put()), S_OK);
    ComPtr<IStream> stream;
    // For the zero-sized d.jpg the opening itself fails, before any decoding.
    EXPECT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, stream.put()), E_FAIL);
    ASSERT_EQ(items->Item(1, item.put()), S_OK);
    // Item 1 has a picture, so it is the request to write that is refused here.
    EXPECT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ | GENERIC_WRITE, stream.put()),
              STG_E_ACCESSDENIED);
    // A name is text and is not offered as a stream, even though this contact has one.
    EXPECT_EQ(item->OpenProperty(PIMPR_FIRST_NAME, GENERIC_READ, stream.put()), E_INVALIDARG);
}

} // namespace
