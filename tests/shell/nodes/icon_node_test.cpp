// The "icon" node: the size it asks for, what a new handle does (and an old one does not), and
// the pixels it draws: the icon over what lay under it, every changed pixel marked as drawn.
#include "shell/nodes/icon_node.h"

#include "ce/display/memory_surface.h"
#include "ce/gdi/icon.h"
#include "ce/user/system_metrics.h"
#include "platform/registry.h"
#include "skin_ui/node/element.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/raster/surface_view.h"
#include "tests/shell/icons/icon_skin.h"
#include "tests/skin_ui/surface_pixels.h"
#include "tests/support/device_log.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace icon_test;

constexpr int side = 32; // the system icon size on the fixture's 96-dpi screen

// A 565 pixel as the 8-bit colour that gives it back, opaque.
std::uint32_t opaque(std::uint16_t pixel) {
    const unsigned red = pixel >> 11, green = pixel >> 5 & 0x3F, blue = pixel & 0x1F;
    return 0xFF000000u | (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 |
           (blue << 3 | blue >> 2);
}

constexpr std::uint16_t ground = 0x528A;

// The test icon: opaque red on the left half; on the right, transparent above and the ground's
// own colour below, which leaves those pixels as they were.
std::uint32_t icon_pixel(int x, int y) {
    if (x < side / 2) {
        return 0xFFFF0000u;
    }
    return y < side / 2 ? 0x00000000u : opaque(ground);
}

// What the icon leaves at a pixel of its own.
std::uint16_t drawn_pixel(int x) {
    return x < side / 2 ? static_cast<std::uint16_t>(0xF800 | drawn_mark) : ground;
}

class IconNodeTest : public IconSkin {
protected:
    IconNodeTest() {
        auto image = std::make_shared<ce::IconImage>();
        image->width = side;
        image->height = side;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                image->pixels.push_back(icon_pixel(x, y));
            }
        }
        icon = ce::create_icon(image);
        other_icon = ce::create_icon(image);
    }
    ~IconNodeTest() override {
        DestroyIcon(icon);
        DestroyIcon(other_icon);
    }

    std::string log() const {
        return test::log_text(
            device, std::filesystem::path(testing::internal::GetArgvs()[0]).filename().string());
    }

    HICON icon = nullptr;
    HICON other_icon = nullptr;
};

TEST_F(IconNodeTest, ItAsksForTheSystemIconSize) {
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), side);
    ASSERT_EQ(GetSystemMetrics(SM_CYICON), side);
    IconNode node;
    EXPECT_EQ(node.design_size(), (Point{side, side}));
    EXPECT_FALSE(node.has_icon());
}

TEST_F(IconNodeTest, OnlyANewHandleLogsAndMarksRedraw) {
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    Node parent;
    auto& node = static_cast<IconNode&>(parent.add_child(std::make_unique<IconNode>()));
    parent.paint(SurfaceView(), {0, 0});
    ASSERT_FALSE(parent.redraw_dirty());
    const std::string before = log();

    node.set_hicon(nullptr); // the handle it holds
    EXPECT_EQ(log(), before);
    EXPECT_FALSE(node.redraw_dirty());
    EXPECT_FALSE(parent.redraw_dirty());

    node.set_hicon(icon);
    EXPECT_EQ(log(), before + "make_dirty set_hicon\n");
    EXPECT_TRUE(node.has_icon());
    EXPECT_EQ(node.hicon(), icon);
    EXPECT_TRUE(parent.redraw_dirty());

    parent.paint(SurfaceView(), {0, 0});
    node.set_hicon(icon);
    EXPECT_EQ(log(), before + "make_dirty set_hicon\n");
    EXPECT_FALSE(parent.redraw_dirty());

    node.set_hicon(other_icon);
    node.set_hicon(nullptr);
    EXPECT_EQ(log(), before + "make_dirty set_hicon\nmake_dirty set_hicon\nmake_dirty set_hicon\n");
    EXPECT_FALSE(node.has_icon());
}

TEST_F(IconNodeTest, ASkinsDesignSizeStaysUntilANewHandle) {
    SkinElementSource icon_element = typed(u"icon", u"iconnode");
    icon_element.point(u"design_size", 50, 20);
    load_skin(SkinFileBuilder().element(u"IconBox", SkinElementSource().child(icon_element)));
    Element form;
    ASSERT_TRUE(form.load_named(properties, u"IconBox"));
    auto* node = dynamic_cast<IconNode*>(form.find_child(u"iconnode"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->design_size(), (Point{50, 20}));
    node->set_hicon(nullptr);
    EXPECT_EQ(node->design_size(), (Point{50, 20}));
    node->set_hicon(icon);
    EXPECT_EQ(node->design_size(), (Point{side, side}));
}

TEST_F(IconNodeTest, WithoutAHandleThePixelsUnderItStayAsTheyWere) {
    ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    // Inside the target, and reaching past each of its edges.
    for (Point offset : {Point{8, 6}, Point{-10, -5}, Point{30, 20}}) {
        SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y);
        auto surface = test::pattern_surface(48, 40);
        const std::string before = log();
        IconNode node;
        node.draw(SurfaceView(*surface), offset);
        for (int y = 0; y < surface->height(); ++y) {
            for (int x = 0; x < surface->width(); ++x) {
                ASSERT_EQ(test::pixel_at(*surface, x, y), test::pattern_pixel(x, y))
                    << x << ", " << y;
            }
        }
        test::expect_padding_untouched(*surface);
        EXPECT_EQ(log(), before + "paint\n");
    }
}

TEST_F(IconNodeTest, TheIconIsDrawnOverTheGroundWithItsChangesMarked) {
    struct Case {
        Point offset;
        int clip_right;
    };
    for (const Case& c : {Case{{8, 6}, 48}, Case{{8, 6}, 20}, Case{{-10, -5}, 48}}) {
        SCOPED_TRACE(testing::Message()
                     << c.offset.x << ", " << c.offset.y << " to " << c.clip_right);
        auto surface = ce::create_memory_surface(48, 40);
        for (int y = 0; y < 40; ++y) {
            std::fill(surface->row(y), surface->row(y) + 48, ground);
        }
        IconNode node;
        node.set_hicon(icon);
        node.draw(SurfaceView(surface.get(), {0, 0}, {c.clip_right, 40}), c.offset);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 48; ++x) {
                const int ix = x - c.offset.x;
                const int iy = y - c.offset.y;
                const bool on_icon = ix >= 0 && ix < side && iy >= 0 && iy < side;
                const std::uint16_t want = on_icon && x < c.clip_right ? drawn_pixel(ix) : ground;
                ASSERT_EQ(test::pixel_at(*surface, x, y), want) << x << ", " << y;
            }
        }
    }
}

} // namespace
