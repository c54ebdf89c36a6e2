// Fixture for the contact picker and the contact card: a scratch device on a 240 x 320 screen at
// 96 dpi, a headless Application whose form stack the forms go on, the model over vCard files in
// the device's contacts folder, and a small skin built in the test with the forms' templates.
//
// Picker: the list fills the form below a 40-pixel button bar and left of a 20-pixel ruler
// button; the ruler's table lies inside the ruler button, 10 pixels in from its top and bottom,
// and each letter is 20 pixels tall. Rows are 30 pixels tall. Card: the list below the back
// button, a 60-pixel head row and 30-pixel entry rows whose "action" button is the right 40
// pixels and "sms" the 40 left of it.
#pragma once

#include "ce/com/com.h"
#include "ce/display/surface.h"
#include "ce/kernel/module.h"
#include "model/model_event.h"
#include "model/model_listener.h"
#include "model/system_model.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/node.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/nodes/vtable_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/skin/properties.h"
#include "tests/model/contact_files.h"
#include "tests/support/model_event_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace contacts_test {

using test::SkinElementSource;
using test::SkinFileBuilder;
using test::SkinPictureEntry;

inline constexpr int screen_width = 240;
inline constexpr int screen_height = 320;
inline constexpr int frame_side = 24;
// The photo frame: a 2-pixel border over a marked window that lets the photo through.
inline constexpr std::uint16_t frame_colour = 0x001F;
inline constexpr std::uint16_t window_mark = 0x0020;
inline std::uint16_t frame_pixel(int x, int y) {
    const bool border = x < 2 || y < 2 || x >= frame_side - 2 || y >= frame_side - 2;
    return border ? frame_colour : window_mark;
}

// A vCard line with a PNG photo of one colour.
inline std::string photo_line(int side, std::uint32_t colour) {
    return "PHOTO;ENCODING=b;TYPE=PNG:" +
           test::standard_base64(test::png_of(side, side, [=](int, int) { return colour; })) +
           "\r\n";
}

// Checks that the picture is the frame laid over a photo of that RGB565 colour.
inline void expect_framed(const Picture& shown, std::uint16_t photo) {
    ASSERT_FALSE(shown.is_default());
    const ce::Surface* surface = shown.bitmap->surface();
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->width(), frame_side);
    ASSERT_EQ(surface->height(), frame_side);
    for (const auto [x, y] : {std::pair{0, 0}, std::pair{1, 12}, std::pair{12, 12}, std::pair{2, 2},
                              std::pair{21, 21}, std::pair{23, 23}}) {
        const std::uint16_t frame = frame_pixel(x, y);
        const std::uint16_t expected = frame == window_mark ? (photo | window_mark) : frame;
        EXPECT_EQ(surface->row(y)[x], expected) << "at " << x << ", " << y;
    }
}

using test::EventRecorder;

inline PointerEvent pen(int x, int y, bool pressed) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.pressed = pressed;
    return event;
}

// Before the model: its contacts source logs on to the store when it is made.
struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

class ContactsSkin : public ComScope, public testing::Test {
protected:
    ContactsSkin() {
        std::ofstream(device.host("Program Files/Hearthpane/test.lng"))
            << "Mobile=Cell\nHome=Home phone\nEmail1=Mail\nWebPage=Web\nJobTitle=Job\n";
        EXPECT_TRUE(properties.load(u"%app_path%/test.lng"));
        application->enter_direct_mode(0);
        load_skin();
    }

    SkinElementSource typed(const std::u16string& type, const std::u16string& id) {
        return test::typed_element(s, type, id);
    }
    // A node of that type pinned to the form's top-left or top-right corner at that size.
    SkinElementSource corner(const std::u16string& type, const std::u16string& id, bool right,
                             std::int16_t width, std::int16_t height) {
        SkinElementSource element = typed(type, id);
        element.string(u"anchor_x", s(right ? u"MAX_SIDE" : u"MIN_SIDE"));
        element.string(u"anchor_y", s(u"MIN_SIDE"));
        element.point(u"design_size", width, height);
        return element;
    }
    static SkinPictureEntry whole_frame() {
        SkinPictureEntry entry;
        entry.stretch_end_x = entry.source_end_x = frame_side;
        entry.stretch_end_y = entry.source_end_y = frame_side;
        return entry;
    }

    void load_skin() {
        const std::filesystem::path folder = device.host("Program Files/Hearthpane/skins/bin");
        std::filesystem::create_directories(folder);
        test::write_bmp(folder / "frame.bmp", frame_side, frame_side, frame_pixel);
        SkinFileBuilder builder;
        builder.picture(u"frame");
        builder.font(u"12");

        // The picker.
        SkinElementSource hint = typed(u"node", u"hint");
        hint.child(typed(u"text", u"#text"));
        SkinElementSource table = typed(u"vtable", u"ruler_table");
        table.point(u"border_min", 0, 10).point(u"border_max", 0, 10);
        SkinElementSource ruler = typed(u"button", u"ruler_button");
        ruler.string(u"anchor_x", s(u"MAX_SIDE"))
            .point(u"design_size", 20, 0)
            .point(u"border_min", 0, 40);
        ruler.child(table);
        SkinElementSource list = typed(u"vlist", u"list");
        list.point(u"border_min", 0, 40).point(u"border_max", 20, 0);
        SkinElementSource picker;
        picker.child(list)
            .child(corner(u"button", u"btnConfirm", false, 100, 40))
            .child(corner(u"button", u"btnBack", true, 100, 40))
            .child(ruler)
            .child(hint);
        builder.element(u"FormContactsList", picker);
        SkinElementSource letter = typed(u"text", u"letter");
        letter.point(u"design_size", 0, 20);
        builder.element(u"AlphabetRulerText", letter);
        SkinElementSource item;
        item.point(u"design_size", 0, 30);
        item.child(corner(u"image", u"image", false, frame_side, frame_side)
                       .picture(u"src", whole_frame()))
            .child(corner(u"node", u"checked", true, 10, 10))
            .child(typed(u"text", u"name"));
        builder.element(u"ContactItem", item);

        // The card.
        SkinElementSource card_list = typed(u"vlist", u"List");
        card_list.point(u"border_min", 0, 40);
        SkinElementSource card;
        card.child(card_list)
            .child(corner(u"button", u"btnBack", false, 100, 40))
            .child(corner(u"image", u"photo", true, frame_side, frame_side)
                       .picture(u"src", whole_frame()));
        builder.element(u"FormContact", card);
        SkinElementSource head;
        head.point(u"design_size", 0, 60);
        head.child(typed(u"text", u"firstname"))
            .child(typed(u"text", u"lastname"))
            .child(typed(u"text", u"company"))
            .child(corner(u"image", u"photo", true, frame_side, frame_side)
                       .picture(u"src", whole_frame()));
        builder.element(u"ContactHead", head);
        SkinElementSource icons_n = typed(u"multinode", u"iconsN");
        SkinElementSource icons_p = typed(u"multinode", u"iconsP");
        for (int i = 0; i < 8; ++i) {
            icons_n.child(typed(u"node", u"n" + std::u16string(1, u'0' + i)));
            icons_p.child(typed(u"node", u"p" + std::u16string(1, u'0' + i)));
        }
        SkinElementSource sms = typed(u"button", u"sms");
        sms.string(u"anchor_x", s(u"MAX_SIDE"))
            .point(u"design_size", 40, 0)
            .point(u"border_max", 40, 0);
        SkinElementSource action = typed(u"button", u"action");
        action.string(u"anchor_x", s(u"MAX_SIDE")).point(u"design_size", 40, 0);
        SkinElementSource field;
        field.point(u"design_size", 0, 30);
        field.child(typed(u"text", u"big"))
            .child(typed(u"text", u"small"))
            .child(icons_n)
            .child(icons_p)
            .child(sms)
            .child(action);
        builder.element(u"ContactFieldElement", field);

        s.add_to(builder);
        builder.write(folder / "contacts.skin");
        ScreenInfo screen;
        screen.width = screen_width;
        screen.height = screen_height;
        screen.dpi = 96;
        ASSERT_TRUE(properties.load_skin(u"%app_path%/skins/bin/contacts.skin", screen));
    }

    // Lays the form out on the screen and draws it, so that lists make their rows.
    static void draw(Node& form, int height = screen_height) {
        form.set_horizontal(0, screen_width);
        form.set_vertical(0, height);
        RenderSurface surface({screen_width, height});
        form.paint(surface, {0, 0});
    }
    static void tap(Node& form, int x, int y) {
        form.pointer_button(pen(x, y, true));
        form.pointer_button(pen(x, y, false));
    }

    // The ids of the model's contacts by the given first names (the store's order otherwise).
    std::int32_t id_named(const std::u16string& first_name) {
        for (const auto& [id, record] : model.contacts()) {
            if (record.contact.first_name == first_name) {
                return id;
            }
        }
        ADD_FAILURE() << "no contact of that first name";
        return 0;
    }
    bool on_stack(const Element& form) const {
        for (std::size_t i = 0; i < application->form_count(); ++i) {
            if (application->form(i) == &form) {
                return true;
            }
        }
        return false;
    }

    test::ScratchDevice device;
    test::ScopedEnv screen{"CE_SCREEN", "240x320@96"};
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    std::unique_ptr<Application> application = std::make_unique<Application>(u"Hearthpane");
    SystemModel model{GetModuleHandleW(nullptr)};
    test::ContactFiles files{device};
    EventRecorder heard;
    test::StringPool s;
    Properties properties;
};

} // namespace contacts_test
