/*
 * Checks how image and colour nodes turn a skin's pictures into pixels. Tests write small bitmaps,
 * load a form with one child at (2, 1), paint it over black and compare the whole 12 x 6 surface
 * with an expected one built by hand. They also look at which row operation an image holds: none
 * for a plain copy, one for a mask or one for alpha. Two tests work without the fixture, on the
 * blend arithmetic and on the count of live images.
 */
#include "skin_ui/nodes/image_node.h"

#include "skin_ui/nodes/color_fill_node.h"
#include "skin_ui/nodes/mask_row_op.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/render_surface.h"
#include "tests/skin_ui/nodes/text_skin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;
using test::SkinPictureEntry;

constexpr Point canvas{12, 6};
// Pixels are 16 bits, 5 red, 6 green and 5 blue, so this is full red; 0x07E0 is full green and
// 0x001F full blue.
constexpr std::uint16_t red = 0xF800;

// Source area and stretch zone both cover the whole picture. The ends lie one past the last pixel:
// a width of 3 gives 3.
SkinPictureEntry whole(std::uint8_t picture, int width, int height) {
    SkinPictureEntry entry;
    entry.stretch_end_x = entry.source_end_x = static_cast<std::uint16_t>(width);
    entry.stretch_end_y = entry.source_end_y = static_cast<std::uint16_t>(height);
    entry.picture = picture;
    return entry;
}

class ImageNodeTest : public testing::Test {
protected:
    // A form of the canvas's size holding the child at (2, 1) of the size.
    Node& load_child(SkinElementSource child, Point size) {
        // Replacing the form destroys the one before, so a node reference from an earlier
        // load_child must not be used after the next call.
        form = skin.form_with(std::move(child), {2, 1}, size);
        EXPECT_NE(form, nullptr);
        test::lay_out(*form, canvas);
        return form->child(0);
    }

    // The form drawn over black.
    std::vector<std::uint16_t> drawn() {
        RenderSurface target(canvas);
        // Black first, so pixels the form leaves alone are 0, as in black_with.
        fill_rgba(target, {0, 0}, canvas, 0, 0, 0, 255);
        form->paint(target, {0, 0});
        return test::pixels_of(target);
    }

    // Black with the node's rectangle at (2, 1) filled row by row from the pixels.
    static std::vector<std::uint16_t> black_with(Point size,
                                                 const std::vector<std::uint16_t>& row) {
        // Every line of the rectangle gets the same row, which needs at least size.x values. Pixel
        // (2, 1) is index 1 * 12 + 2 = 14 and takes row[0].
        std::vector<std::uint16_t> out(static_cast<std::size_t>(canvas.x * canvas.y), 0);
        for (int y = 1; y < 1 + size.y; ++y) {
            for (int x = 2; x < 2 + size.x; ++x) {
                out[static_cast<std::size_t>(y * canvas.x + x)] =
                    row[static_cast<std::size_t>(x - 2)];
            }
        }
        return out;
    }

    // An image of a red 3 x 1 source with a mask picture and an alpha level, of the size.
    ImageNode& load_masked(Point mask_size, std::uint16_t (*mask_pixel)(int x), int alpha,
                           Point size) {
        skin.write_bmp("red", 3, 1, [](int, int) { return red; });
        skin.write_bmp("mask", mask_size.x, mask_size.y, [=](int x, int) { return mask_pixel(x); });
        // The source is registered before the mask, which makes them pictures 0 and 1; a later
        // test uses those numbers.
        const std::uint8_t source = skin.picture(u"red");
        const std::uint8_t mask = skin.picture(u"mask");
        return static_cast<ImageNode&>(
            load_child(skin.typed(u"image", u"i")
                           .picture(u"src", whole(source, 3, 1))
                           .picture(u"mask", whole(mask, mask_size.x, mask_size.y))
                           .integer(u"alpha", alpha),
                       size));
    }

    test::TextSkin skin;
    std::unique_ptr<Node> form;
};

TEST_F(ImageNodeTest, AColourNodeFillsItsRectangleAndDefaultsToBlack) {
    load_child(skin.typed(u"color", u"c").color(u"color", 0, 255, 0), {3, 2});
    EXPECT_EQ(drawn(), black_with({3, 2}, std::vector<std::uint16_t>(3, 0x07E0)));

    // A node loaded without "color" is opaque black, while one built in code starts as magenta.
    auto& plain = static_cast<ColorFillNode&>(load_child(skin.typed(u"color", u"c"), {3, 2}));
    EXPECT_EQ(plain.color(), (Color{0, 0, 0, 255}));
    EXPECT_EQ(ColorFillNode().color(), (Color{255, 0, 255, 255}));
}

TEST_F(ImageNodeTest, ThePictureIsStretchedToTheNode) {
    skin.write_bmp("bars", 2, 1, [](int x, int) { return x == 0 ? red : 0x001F; });
    const std::uint8_t bars = skin.picture(u"bars");
    auto& image = static_cast<ImageNode&>(
        load_child(skin.typed(u"image", u"i").picture(u"src", whole(bars, 2, 1)), {6, 2}));
    EXPECT_EQ(image.row_op(), nullptr);
    // The whole picture is its stretch zone: it repeats across the node.
    EXPECT_EQ(drawn(), black_with({6, 2}, {red, 0x001F, red, 0x001F, red, 0x001F}));
}

TEST_F(ImageNodeTest, AMaskOfTheSourcesSizeBlendsByItsBlueBitsAtEachSourcePixel) {
    // Blue 0, 16 and 31; the other bits of the mask pixel do not count.
    ImageNode& image = load_masked(
        {3, 1},
        [](int x) {
            // 0xFFC0 has its five low bits clear, so it counts as 0 although its red and green are
            // high.
            return static_cast<std::uint16_t>(x == 0 ? 0xFFC0 : x == 1 ? 0x0010 : 0x001F);
        },
        200, {6, 1});
    // The mask is chosen even though an alpha of 200 is given too.
    EXPECT_NE(dynamic_cast<const MaskRowOp*>(image.row_op()), nullptr);
    // Drawn twice across: the mask is read at the source column of every destination pixel.
    EXPECT_EQ(drawn(), black_with({6, 1}, {0, 0x7800, red, 0, 0x7800, red}));
}

TEST_F(ImageNodeTest, AMaskOfAnotherSizeIsIgnoredAndAlphaApplies) {
    // The mask is 2 wide and the source 3, so the sizes do not match.
    ImageNode& alpha = load_masked({2, 1}, [](int) { return std::uint16_t{0x001F}; }, 100, {3, 1});
    const auto* op = dynamic_cast<const AlphaRowOp*>(alpha.row_op());
    ASSERT_NE(op, nullptr);
    // The addresses are compared: the operation must refer to the shared table entry and not hold
    // its own copy.
    EXPECT_EQ(&op->shared(), &alpha_table_entry(1));

    // Without "alpha" the picture is copied. Pictures 0 and 1 are the source and the mask.
    auto& plain = static_cast<ImageNode&>(load_child(
        skin.typed(u"image", u"i").picture(u"src", whole(0, 3, 1)).picture(u"mask", whole(1, 2, 1)),
        {3, 1}));
    EXPECT_EQ(plain.row_op(), nullptr);
}

TEST(MaskRowOpBlend, EachChannelMovesTowardTheSourceFlooringTheStep) {
    struct Case {
        std::uint16_t destination, source;
        unsigned mask;
        std::uint16_t result;
    };
    // The steps fit floor(difference * mask / 32). In the last row 31 * 8 / 32 = 7.75 becomes 7
    // and green's 63 * 8 / 32 = 15.75 becomes 15. Mask 31 has to give the source exactly, which
    // the division alone would miss.
    const Case cases[] = {
        {0x0000, red, 16, 0x7800},    // red 15
        {red, 0x0000, 16, 0x7800},    // 31 + floor(-15.5) = 15, not 16
        {0x1234, 0xFFFF, 0, 0x1234},  // the destination stays
        {0x1234, 0xABCD, 31, 0xABCD}, // the source
        {0x0000, 0xFFFF, 8, (7 << 11) | (15 << 5) | 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskRowOp::blend(c.destination, c.source, c.mask), c.result)
            << std::hex << c.destination << " " << c.source << " " << c.mask;
    }
}

TEST_F(ImageNodeTest, GrowFollowsThePictureAndSetPictureMarksByIt) {
    skin.write_bmp("a", 5, 4, [](int, int) { return red; });
    skin.write_bmp("b", 7, 3, [](int, int) { return red; });
    const std::uint8_t a = skin.picture(u"a");
    const std::uint8_t b = skin.picture(u"b");
    // Loaded without load_child, which would set a size; here the size has to come from the
    // picture through "grow".
    ASSERT_TRUE(skin.load(SkinFileBuilder().element(
        u"Form", SkinElementSource().child(skin.typed(u"image", u"i")
                                               .picture(u"src", whole(a, 5, 4))
                                               .picture(u"other", whole(b, 7, 3))
                                               .integer(u"grow", 1)))));
    form = skin.make(u"Form");
    auto& image = static_cast<ImageNode&>(form->child(0));
    EXPECT_EQ(image.preferred_width(), (SizePair{5, 5}));
    EXPECT_EQ(image.preferred_height(), (SizePair{4, 4}));
    test::lay_out(*form, canvas);
    // Layout and painting clear the two dirty flags, so a flag seen later comes from set_picture.
    form->paint(*test::patterned(canvas), {0, 0});
    ASSERT_FALSE(form->layout_dirty() || form->redraw_dirty());

    // Setting the picture it already has must mark nothing.
    image.set_picture(image.picture());
    EXPECT_FALSE(form->layout_dirty() || form->redraw_dirty());
    const SkinElement element =
        skin.properties.child_element(skin.properties.find_element(u"Form")->child_offset(0));
    // A picture of another size marks the form, not just the image, as needing a layout.
    image.set_picture(skin.properties.get_picture(element, u"other", Picture()));
    EXPECT_TRUE(form->layout_dirty());
    EXPECT_EQ(image.preferred_width(), (SizePair{7, 7}));
    EXPECT_EQ(image.preferred_height(), (SizePair{3, 3}));
}

TEST(ImageNodeCount, TheLiveCountFollowsConstructionAndDestruction) {
    // Compared with the count at the start, as other image nodes may be alive.
    const int before = ImageNode::live_count();
    {
        ImageNode a;
        EXPECT_EQ(ImageNode::live_count(), before + 1);
    }
    EXPECT_EQ(ImageNode::live_count(), before);
}

} // namespace
