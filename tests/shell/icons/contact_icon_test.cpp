// Contact icons over vCard contacts in a scratch device, with a frame picture of the test's own:
// photos fitted and framed pixel by pixel, the pictures of contacts without a photo or not in the
// store, what the icon saves and sends, and that it reads the contact once. Also the profile icon
// on a skin whose indicator has fewer states than there are sound modes.
#include "shell/icons/icon_factory.h"

#include "ce/com/com.h"
#include "ce/display/surface.h"
#include "model/applet_info.h"
#include "platform/registry.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/raster/render_surface.h"
#include "tests/model/contact_files.h"
#include "tests/shell/icons/icon_skin.h"
#include "tests/support/png_image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace icon_test;
using test::SkinPictureEntry;

// Pixels here are 16-bit 5-6-5 values, so the expected colours can be compared with surface words
// directly, with no tolerance for rounding.
constexpr std::uint16_t key = 0xF81F;
constexpr std::uint16_t border = 0x001F;  // blue, without the drawn mark
// 0x0020 is the lowest green bit. A photo pixel drawn through the window is expected to carry it:
// red 0xF800 becomes 0xF820 and blue 0x001F becomes 0x003F, which also keeps a blue photo distinct
// from the plain blue border.
constexpr std::uint16_t window = 0x0020;  // the frame's marked pixels
constexpr std::uint16_t bad_red = 0xF800; // the "bad" picture
constexpr int side = 48;

// The frame: key-coloured 4 x 4 corners, a marked window inside a 4-pixel border.
std::uint16_t frame_pixel(int x, int y) {
    // With side 48 the border bands are 0 to 3 and 44 to 47, which leaves a 40 x 40 window from 4
    // to 43.
    const bool corner_x = x < 4 || x >= side - 4;
    const bool corner_y = y < 4 || y >= side - 4;
    // The corner test has to come first, because a corner pixel also satisfies the border test
    // below and would turn blue.
    if (corner_x && corner_y) {
        return key;
    }
    if (corner_x || corner_y) {
        return border;
    }
    return window;
}

// Makes an entry that covers a whole picture unstretched: both ends are set to its size and the
// starts keep their defaults. The picture argument is the index of the picture in the order the
// builder was given them.
SkinPictureEntry whole(std::uint8_t picture, int width, int height) {
    SkinPictureEntry entry;
    entry.stretch_end_x = entry.source_end_x = static_cast<std::uint16_t>(width);
    entry.stretch_end_y = entry.source_end_y = static_cast<std::uint16_t>(height);
    entry.picture = picture;
    return entry;
}

// Before the model: its contacts source logs on to the store when it is made.
struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

// Bases are constructed in the order listed, so ComScope must stay in front of IconSkin, which
// holds the model. Destruction runs in reverse, and COM is released only after the model has gone.
class ContactIconTest : public ComScope, public IconSkin {
protected:
    // A contact template whose "bad" node has a picture or none.
    void load_contact_skin(bool bad_has_picture) {
        // The bitmaps, the templates and the skin are all made here, so a test calls this before
        // it creates an icon from the templates.
        const std::filesystem::path folder = device.host("Program Files/Hearthpane/skins/bin");
        std::filesystem::create_directories(folder);
        test::write_bmp(folder / "frame.bmp", side, side, frame_pixel);
        test::write_bmp(folder / "bad.bmp", side, side, bad_red);
        SkinFileBuilder builder = icon_templates();
        // The order of these two calls fixes the indexes used below: "frame" is 0 and "bad" is 1.
        builder.picture(u"frame").picture(u"bad");
        SkinElementSource image = typed(u"image", u"image");
        image.picture(u"src", whole(0, side, side));
        SkinElementSource bad = typed(u"image", u"bad");
        // The "bad" node stays in the template either way; only its source picture is left out, so
        // looking the node up still succeeds.
        if (bad_has_picture) {
            bad.picture(u"src", whole(1, side, side));
        }
        builder.element(u"ContactIcon",
                        icon_template(u"contact", u"btnContact", true, {bad, image}));

        // A profile indicator with two states only.
        SkinElementSource indicator = typed(u"multinode", u"indicator");
        // The children are the states by index: "ring" is 0 and "vibrate" is 1. Index 2, which the
        // default skin uses for silent, has no child here.
        indicator.child(typed(u"node", u"ring")).child(typed(u"node", u"vibrate"));
        builder.element(u"ProfileIcon",
                        icon_template(u"profile", u"btnProfile", true, {indicator}));
        load_skin(std::move(builder));
    }

    // Reads the whole store again at each call and picks by load order, which the tests take to
    // follow the file names a, b, c. It yields 0 when there are fewer contacts than asked for.
    std::int32_t id_of(std::size_t index) {
        std::vector<Contact> contacts;
        model.contacts_source().load_all(contacts);
        return index < contacts.size() ? contacts[index].id : 0;
    }

    std::unique_ptr<AppletIcon> contact_icon(std::int32_t id) {
        AppletInfo record;
        // Only the id is filled in, so a caption or photo that appears later must have come from
        // the store and not from the record.
        record.contact.id = id;
        std::unique_ptr<AppletIcon> icon = create_icon(u"contact", properties, record, true);
        EXPECT_NE(icon, nullptr);
        return icon;
    }

    // Lays the icon out at 60 x 72 before painting, since the first paint is also what makes it
    // read its contact. The surface is thrown away: the tests look at the nodes afterwards, not at
    // the painted result.
    static void draw(AppletIcon& icon) {
        RenderSurface surface({60, 72});
        icon.set_horizontal(0, 60);
        icon.set_vertical(0, 72);
        icon.paint(surface, {0, 0});
    }

    static ImageNode& image_of(const AppletIcon& icon) {
        // The result is dereferenced without a check, so the icon must come from a template that
        // has an "image" node, as the one of load_contact_skin does.
        return *find_child_as<ImageNode>(icon, u"image");
    }
    static std::u16string caption_of(const AppletIcon& icon) {
        return find_child_as<TextNode>(icon, u"text")->text();
    }

    // The pixels of the picture "image" shows, compared with the rule; the first few mismatches
    // are reported.
    static void expect_shown(const AppletIcon& icon,
                             const std::function<std::uint16_t(int, int)>& expected) {
        // The ASSERT checks below leave only this function, not the calling test, and they require
        // it to return void.
        const Picture& shown = image_of(icon).picture();
        ASSERT_FALSE(shown.is_default());
        const ce::Surface* surface = shown.bitmap->surface();
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->width(), side);
        ASSERT_EQ(surface->height(), side);
        int mismatches = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const std::uint16_t pixel = surface->row(y)[x];
                // The short circuit matters: the counter rises only for a wrong pixel, and the
                // message is limited to the first five while counting goes on. The coordinates are
                // written before std::hex, so they stay decimal.
                if (pixel != expected(x, y) && ++mismatches <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel
                                  << ", expected " << expected(x, y);
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }

    test::ContactFiles files{device};
    // These add to the types the base fixture registers. They have to be in place before a
    // template with an image or a multinode is turned into an icon.
    NodeTypeRegistration image_type{u"image", &make_node<ImageNode>};
    NodeTypeRegistration multi_type{u"multinode", &make_node<MultiNode>};
};

std::string photo_card(const std::string& name, int width, int height,
                       const std::function<std::uint32_t(int, int)>& colour) {
    // The given name is fixed to "Photo", so the name "Big" is expected as the caption "Photo
    // Big". The picture goes in as base64 PNG text on one line.
    return "N:" + name + ";Photo\r\nPHOTO;ENCODING=b;TYPE=PNG:" +
           test::standard_base64(test::png_of(width, height, colour)) + "\r\n";
}

TEST_F(ContactIconTest, APhotoIsScaledIntoTheFrame) {
    load_contact_skin(true);
    // The 96-pixel photo is halved to 48, which moves its colour edge from x = 48 to x = 24.
    files.write_card("a.vcf", "3.0", photo_card("Big", 96, 96, [](int x, int) {
                         return x < 48 ? test::red : test::blue;
                     }));
    const auto icon = contact_icon(id_of(0));
    draw(*icon);
    EXPECT_EQ(caption_of(*icon), u"Photo Big");
    expect_shown(*icon, [](int x, int y) -> std::uint16_t {
        const std::uint16_t frame = frame_pixel(x, y);
        if (frame != window) {
            return frame; // key corners stay transparent; the border replaces the photo
        }
        return (x < 24 ? 0xF800 : 0x001F) | window;
    });
}

TEST_F(ContactIconTest, ASmallPhotosMarginStaysTransparent) {
    load_contact_skin(true);
    files.write_card("a.vcf", "3.0",
                     photo_card("Small", 20, 10, [](int, int) { return test::red; }));
    const auto icon = contact_icon(id_of(0));
    draw(*icon);
    // The photo keeps its size, centred at (14, 19); around it the box is key-coloured.
    expect_shown(*icon, [](int x, int y) -> std::uint16_t {
        const std::uint16_t frame = frame_pixel(x, y);
        if (frame != window) {
            return frame;
        }
        // Centring in the 48-pixel frame gives (48 - 20) / 2 = 14 and (48 - 10) / 2 = 19, so the
        // photo covers columns 14 to 33 and rows 19 to 28.
        const bool photo = x >= 14 && x < 34 && y >= 19 && y < 29;
        // The margin must be the exact key value. With the window's bit added it would be 0xF83F,
        // which no longer matches the key and would show as a colour.
        return photo ? 0xF800 | window : key;
    });
}

TEST_F(ContactIconTest, ContactsWithoutAPhotoShowTheFrameOrTheBadPicture) {
    load_contact_skin(true);
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\n");
    files.write_card("b.vcf", "3.0", "ORG:Acme\r\n");
    files.write_card("c.vcf", "3.0", "TEL:555\r\n");
    const std::int32_t named = id_of(0);
    const std::int32_t company = id_of(1);
    const std::int32_t nameless = id_of(2);
    ASSERT_NE(named, 0);

    const auto frame = contact_icon(named);
    // Both skin pictures are copied before the first draw, because drawing may replace what the
    // nodes show, and they serve as references for the other icons below.
    const Picture skin_frame = image_of(*frame).picture();
    const Picture bad_picture = find_child_as<ImageNode>(*frame, u"bad")->picture();
    draw(*frame);
    EXPECT_EQ(caption_of(*frame), u"Anna Lopez");
    EXPECT_TRUE(image_of(*frame).picture() == skin_frame);
    EXPECT_FALSE(find_child_as<ImageNode>(*frame, u"bad")->visible());

    const auto by_company = contact_icon(company);
    draw(*by_company);
    EXPECT_EQ(caption_of(*by_company), u"Acme");
    EXPECT_TRUE(image_of(*by_company).picture() == skin_frame);

    const auto without_name = contact_icon(nameless);
    draw(*without_name);
    // This contact is in the store but has neither a name nor a company, and that alone is enough
    // for the bad picture.
    EXPECT_TRUE(image_of(*without_name).picture() == bad_picture);

    // A contact the store does not hold: the bad picture, the skin's caption.
    std::int32_t missing = 1;
    while (missing == named || missing == company || missing == nameless) {
        ++missing;
    }
    const auto gone = contact_icon(missing);
    draw(*gone);
    EXPECT_TRUE(image_of(*gone).picture() == bad_picture);
    EXPECT_EQ(caption_of(*gone), u"skin caption");
}

TEST_F(ContactIconTest, TheContactIsReadAtTheFirstDrawOnly) {
    // No "bad" picture: what the first draw keeps of it is empty.
    load_contact_skin(false);
    files.write_card("a.vcf", "3.0", "N:Lopez;Anna\r\n");
    const auto icon = contact_icon(id_of(0));
    // Creating the icon does not read the contact, so the caption is still the one from the skin.
    EXPECT_EQ(caption_of(*icon), u"skin caption");
    draw(*icon);
    EXPECT_EQ(caption_of(*icon), u"Anna Lopez");
    // The card changes under the same file name. An icon that read it again on a later draw would
    // show "Name Other".
    files.write_card("a.vcf", "3.0", "N:Other;Name\r\n");
    draw(*icon);
    draw(*icon);
    EXPECT_EQ(caption_of(*icon), u"Anna Lopez");
}

TEST_F(ContactIconTest, SavesItsIdAndSendsItWhenTapped) {
    load_contact_skin(true);
    // No card is written and the icon is not drawn, so saving and tapping must work from the id
    // alone.
    const auto icon = contact_icon(1234);
    struct Sink : OutputStream {
        // Returning n tells the caller that the whole buffer was taken.
        int write(const void* buffer, int n) override {
            const auto* first = static_cast<const unsigned char*>(buffer);
            bytes.insert(bytes.end(), first, first + n);
            return n;
        }
        bool is_open() override { return true; }
        std::vector<unsigned char> bytes;
    } sink;
    ASSERT_TRUE(icon->save(sink, 0));
    // page 0, "contact", "1234"
    const std::vector<unsigned char> expected = {0,   0,   0,   0,   7,   'c', 0,   'o', 0, 'n',
                                                 0,   't', 0,   'a', 0,   'c', 0,   't', 0, 4,
                                                 '1', 0,   '2', 0,   '3', 0,   '4', 0};
    EXPECT_EQ(sink.bytes, expected);

    // The fractions are chosen to show truncation. The event should carry the icon's centre in
    // whole pixels: 10.6 with half of 60 gives 40, where rounding would give 41.
    icon->position = {10.6, 20.2};
    icon->set_horizontal(0, 60);
    icon->set_vertical(0, 72);
    // A click that comes from a node other than the icon's button must send no event.
    icon->on_click(*icon->find_child(u"text"), {});
    EXPECT_TRUE(heard.events.empty());
    icon->on_click(*icon->find_child(u"btnContact"), {});
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_TRUE(heard.events[0].has(ModelFlag::show_contact));
    EXPECT_EQ(heard.events[0].contact_id, 1234);
    EXPECT_EQ(heard.events[0].point.x, 10 + 30);
    EXPECT_EQ(heard.events[0].point.y, 20 + 36);
}

TEST_F(ContactIconTest, AProfileIndicatorWithFewerStatesKeepsItsState) {
    load_contact_skin(true);
    constexpr const char* sounds = "HKEY_CURRENT_USER\\ControlPanel\\Sounds\\All";
    // Set before the icon is made, because it reads the sound mode at construction. SoundType 2
    // selects child 1.
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 2));
    const auto icon = create_icon(u"profile", properties, AppletInfo{}, true);
    auto& indicator = *find_child_as<MultiNode>(*icon, u"indicator");
    EXPECT_EQ(indicator.current(), 1);
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 3)); // silent: a state it does not have
    model.notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_EQ(indicator.current(), 1);
    // The visible child is checked as well as the index, since a refused state must not hide the
    // old one and leave the indicator blank.
    EXPECT_TRUE(indicator.child(1).visible());
    EXPECT_FALSE(indicator.child(0).visible());
    // A valid mode afterwards shows that the refused one did not stop the indicator from following
    // the device.
    ASSERT_TRUE(reg_set_dword(sounds, u"SoundType", 0));
    model.notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_EQ(indicator.current(), 0);
}

} // namespace
