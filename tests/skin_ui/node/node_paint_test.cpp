/*
 * Paints small probe trees into 16-bit surfaces and compares the result pixel by pixel, while the
 * probes count how often they are drawn. The first tests cover drawing order, redraw marks and a
 * node's cache, including when the cache is filled, reused and freed. The others start visibility
 * animations, advance them with tick() on the root and check both the transition's state and the
 * picture on screen.
 */
#include "ce/display/surface.h"
#include "skin_ui/motion/scale_transition.h"
#include "skin_ui/node/node.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "tests/skin_ui/node/probe_nodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

using test::add_probe;
using test::ProbeNode;

// Pixels in 5-6-5 layout: five bits of red at the top, six of green, five of blue.
constexpr std::uint16_t black = 0x0000;
constexpr std::uint16_t red = 0xF800;
constexpr std::uint16_t blue = 0x001F;
constexpr std::uint16_t green = 0x07E0;

// Gives the target a known background, so that pixels the tree leaves alone can be told from
// painted ones.
void fill_all(RenderSurface& surface, std::uint16_t colour) {
    surface.fill({0, 0}, surface.surface_size(), SolidFillOp(colour));
}

// Every pixel of the surface against the expected colour of its position.
void expect_pixels(const RenderSurface& surface,
                   const std::function<std::uint16_t(int x, int y)>& expected) {
    const ce::Surface& pixels = *surface.surface();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Stops at the first wrong pixel. The assertion leaves this helper only, and the
            // calling test goes on.
            ASSERT_EQ(pixels.row(y)[x], expected(x, y)) << "at " << x << ", " << y;
        }
    }
}

// Left and top are included, right and bottom are not: 5 pixels from x = 2 cover 2 to 6, written
// as 2, 7.
bool inside(int x, int y, int left, int top, int right, int bottom) {
    return left <= x && x < right && top <= y && y < bottom;
}

// A root of 20 x 20 with a red child over all of it and a blue 5 x 5 child at (2, 3) on top.
struct PaintedTree {
    // The members below are initialised first, so both children are already in the root here.
    // Their order of declaration is also their drawing order.
    PaintedTree() {
        back.colour = red;
        front.colour = blue;
        front.set_anchors(Anchor::min_side, Anchor::min_side);
        front.set_design_size({5, 5});
        front.set_border_min({2, 3});
        root.set_horizontal(0, 20);
        root.set_vertical(0, 20);
    }
    ProbeNode root;
    ProbeNode& back = add_probe(root);
    ProbeNode& front = add_probe(root);
};

TEST(NodePaint, ChildrenDrawInOrderAtTheirPlace) {
    PaintedTree tree;
    RenderSurface target({40, 40});
    fill_all(target, black);
    tree.root.paint(target, {10, 10});
    expect_pixels(target, [](int x, int y) {
        // The child's place adds to the root's: 10 + 2 = 12 and 10 + 3 = 13, and 5 pixels more
        // give 17 and 18.
        if (inside(x, y, 12, 13, 17, 18)) {
            return blue;
        }
        return inside(x, y, 10, 10, 30, 30) ? red : black;
    });
    // Painting the root clears the marks of the nodes it draws, not just its own.
    EXPECT_FALSE(tree.root.redraw_dirty());
    EXPECT_FALSE(tree.front.redraw_dirty());
}

TEST(NodePaint, AnInvisibleNodeDrawsNothingAndKeepsItsMark) {
    PaintedTree tree;
    tree.front.set_visible(false);
    RenderSurface target({20, 20});
    fill_all(target, black);
    tree.root.paint(target, {0, 0});
    expect_pixels(target, [](int, int) { return red; });
    // The mark stays because the node was skipped.
    EXPECT_TRUE(tree.front.redraw_dirty());
    EXPECT_EQ(tree.front.draws, 0);
}

TEST(NodePaint, ACacheIsDrawnOnlyWhenMarked) {
    PaintedTree tree;
    // Without a colour the back child paints nothing, so the cache keeps its transparent colour
    // everywhere outside the blue square.
    tree.back.colour.reset();
    tree.root.set_cache(true, std::make_unique<AlphaRowOp>(0));
    RenderSurface target({20, 20});
    fill_all(target, green);
    tree.root.paint(target, {0, 0});
    // The key copy leaves what nothing in the cache covered.
    const auto expected = [](int x, int y) { return inside(x, y, 2, 3, 7, 8) ? blue : green; };
    expect_pixels(target, expected);
    EXPECT_EQ(tree.front.draws, 1);

    // Wiping the target shows that the second paint brings the picture back from the cache: the
    // pixels match again, but draws stays at 1.
    fill_all(target, green);
    tree.root.paint(target, {0, 0});
    expect_pixels(target, expected);
    EXPECT_EQ(tree.front.draws, 1);
    EXPECT_EQ(tree.root.cache_surface().surface_size(), (Point{20, 20}));

    // Marking the child is enough: the mark has to reach the root, or its cache would be copied
    // again without drawing the child.
    tree.front.mark_redraw();
    tree.root.paint(target, {0, 0});
    EXPECT_EQ(tree.front.draws, 2);

    // A plain copy brings the cache's transparent colour along.
    tree.root.set_cache(true, std::make_unique<CopyRowOp>());
    tree.root.mark_redraw();
    tree.root.paint(target, {0, 0});
    // This corner lies outside the blue square, so it shows the colour the cache was cleared to,
    // 0xF800 | 0x001F.
    EXPECT_EQ(target.surface()->row(0)[0], 0xF81F);
}

TEST(NodePaint, HidingFreesTheCache) {
    PaintedTree tree;
    tree.root.set_cache(true, std::make_unique<CopyRowOp>());
    RenderSurface target({20, 20});
    fill_all(target, black);
    tree.root.paint(target, {0, 0});
    // Proves that a cache exists before hiding; otherwise the null check below would pass for no
    // reason.
    ASSERT_NE(tree.root.cache_surface().surface(), nullptr);
    tree.root.set_visible(false);
    EXPECT_EQ(tree.root.cache_surface().surface(), nullptr);
}

// The panel starts hidden and owns the animation, while its child does the visible drawing. The
// count of inner_.draws therefore tells when the panel's picture was rendered.
class VisibilityAnimation : public testing::Test {
protected:
    void SetUp() override {
        panel_.set_visibility_animation(std::make_unique<ScaleTransition>());
        panel_.set_visible(false);
        root_.set_horizontal(0, 20);
        root_.set_vertical(0, 20);
    }
    ProbeNode root_;
    ProbeNode& panel_ = add_probe(root_);
    ProbeNode& inner_ = add_probe(panel_);
};

TEST_F(VisibilityAnimation, ShowingPlaysTheTransitionOverTheNodesPicture) {
    inner_.colour = red;
    panel_.set_visible_animated(true);
    Transition& show = *panel_.visibility_animation();
    EXPECT_TRUE(panel_.visible());
    EXPECT_EQ(show.direction(), 1);
    // The rendered picture went to the transition: the node's cache is left empty.
    EXPECT_EQ(show.to().surface_size(), (Point{20, 20}));
    EXPECT_EQ(panel_.cache_surface().surface(), nullptr);
    // The picture was rendered by the call that started the show, before any paint of the root.
    EXPECT_EQ(inner_.draws, 1);

    // Half way the picture is a quarter of its size about the centre; the node is not drawn.
    root_.tick(0.1);
    // 0.1 is half of the full run, which takes 0.2.
    EXPECT_DOUBLE_EQ(show.progress(), 0.5);
    EXPECT_TRUE(root_.redraw_dirty());
    RenderSurface target({20, 20});
    fill_all(target, black);
    root_.paint(target, {0, 0});
    // A quarter of 20 is 5 pixels, and (20 - 5) / 2 rounds down to 7, so the picture covers 7 to
    // 11 both ways.
    expect_pixels(target, [](int x, int y) { return inside(x, y, 7, 7, 12, 12) ? red : black; });
    EXPECT_EQ(inner_.draws, 1);

    root_.tick(0.1);
    EXPECT_FALSE(show.running());
    // The finished transition gives up its picture, and the next paint draws the node itself
    // again.
    EXPECT_EQ(show.to().surface(), nullptr);
    fill_all(target, black);
    root_.paint(target, {0, 0});
    expect_pixels(target, [](int, int) { return red; });
}

TEST_F(VisibilityAnimation, HidingWhileTheShowRunsTurnsItAround) {
    panel_.set_visible_animated(true);
    root_.tick(0.05);
    panel_.set_visible_animated(false);
    Transition& animation = *panel_.visibility_animation();
    EXPECT_EQ(animation.direction(), -1);
    // Turning round keeps the progress: 0.05 of 0.2 is 0.25, so another 0.05 brings it back to 0.
    // Visible drops at once, while the animation is still running.
    EXPECT_DOUBLE_EQ(animation.progress(), 0.25);
    EXPECT_FALSE(panel_.visible());
    EXPECT_EQ(inner_.draws, 1); // no new picture
    root_.tick(0.05);
    EXPECT_FALSE(animation.running());
    EXPECT_DOUBLE_EQ(animation.progress(), 0.0);
}

TEST_F(VisibilityAnimation, HidingPicturesTheNodeAsItStands) {
    panel_.set_visible(true);
    inner_.colour = blue;
    panel_.set_visible_animated(false);
    Transition& hide = *panel_.visibility_animation();
    EXPECT_EQ(hide.direction(), -1);
    // With no show running, the hide starts from the full picture. It is taken before the panel
    // becomes invisible, so the paint below still shows blue all over.
    EXPECT_DOUBLE_EQ(hide.progress(), 1.0);
    EXPECT_FALSE(panel_.visible());
    RenderSurface target({20, 20});
    fill_all(target, black);
    root_.paint(target, {0, 0});
    expect_pixels(target, [](int, int) { return blue; });
}

TEST(NodeVisibilityAnimation, WithoutAnAnimationShowsAndHidesAtOnce) {
    Node node;
    node.set_visible_animated(false);
    EXPECT_FALSE(node.visible());
    node.set_visible_animated(true);
    EXPECT_TRUE(node.visible());
}

} // namespace
