/*
 * Checks that a ClipScope narrows its view's clip rectangle while it lives and puts the former one
 * back when it ends. The tests read clip() and clip_depth() inside and after the scopes, and two
 * also fill through the view and compare pixels with the untouched pattern. Scopes take a position
 * and a size, while a ClipRect holds left, top, right and bottom, the last two exclusive.
 */
#include "skin_ui/raster/clip_scope.h"

#include "skin_ui/raster/solid_fill_op.h"

#include "tests/skin_ui/surface_pixels.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ClipScope, NestedScopesIntersectAndRestore) {
    auto surface = test::pattern_surface(20, 10);
    SurfaceView view(*surface);
    view.set_rect({1, 1}, {19, 9});
    {
        ClipScope outer(view, {4, -5}, {10, 10});
        // The scope spans x 4 to 14 and y -5 to 5; the view's own top edge raises -5 to 1.
        EXPECT_EQ(view.clip(), (ClipRect{4, 1, 14, 5}));
        EXPECT_EQ(view.clip_depth(), 1);
        {
            ClipScope inner(view, {0, 3}, {6, 30});
            EXPECT_EQ(view.clip(), (ClipRect{4, 3, 6, 5}));
            EXPECT_EQ(view.clip_depth(), 2);
            // The fill asks for the whole surface, so only the clip can hold it to the four pixels
            // checked below.
            view.fill({0, 0}, {20, 10}, SolidFillOp(0xF81F));
        }
        EXPECT_EQ(view.clip(), (ClipRect{4, 1, 14, 5}));
        EXPECT_EQ(view.clip_depth(), 1);
    }
    EXPECT_EQ(view.clip(), (ClipRect{1, 1, 19, 9}));
    EXPECT_EQ(view.clip_depth(), 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool filled = x >= 4 && x < 6 && y >= 3 && y < 5;
            ASSERT_EQ(test::pixel_at(*surface, x, y), filled ? 0xF81F : test::pattern_pixel(x, y))
                << x << ", " << y;
        }
    }
}

TEST(ClipScope, DisjointScopeLeavesAnEmptyRectangle) {
    auto surface = test::pattern_surface(20, 10);
    SurfaceView view(*surface);
    ClipScope scope(view, {25, 2}, {5, 5});
    // An empty intersection collapses on both axes to its left and top: bottom becomes 2, although
    // rows 2 to 7 do overlap.
    EXPECT_EQ(view.clip(), (ClipRect{25, 2, 25, 2}));
    view.fill({0, 0}, {40, 40}, SolidFillOp(0));
    EXPECT_EQ(test::pixel_at(*surface, 19, 3), test::pattern_pixel(19, 3));
}

// A rectangle reaching past the int range ends at its edge instead of wrapping round.
TEST(ClipScope, RectanglesPastTheIntRangeDoNotWrap) {
    struct Case {
        Point position, size;
        ClipRect clip;
    };
    // In the first case 2 + INT_MAX stops at INT_MAX and is then cut to the surface's 20; the
    // negative sizes of the last give an empty rectangle.
    const Case cases[] = {
        {{2, 3}, {INT_MAX, INT_MAX}, {2, 3, 20, 10}},
        {{INT_MAX, 1}, {INT_MAX, 2}, {INT_MAX, 1, INT_MAX, 1}},
        {{-10, -10}, {INT_MIN, INT_MIN}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto surface = test::pattern_surface(20, 10);
        SurfaceView view(*surface);
        ClipScope scope(view, c.position, c.size);
        EXPECT_EQ(view.clip(), c.clip) << c.position.x << ", " << c.position.y;
    }
}

TEST(ClipScope, OnAViewWithoutASurfaceCountsDepthOnly) {
    SurfaceView view(nullptr, {0, 0}, {8, 8});
    {
        ClipScope scope(view, {2, 2}, {2, 2});
        // With no surface the clip stays as it was instead of shrinking to 2, 2, 4, 4.
        EXPECT_EQ(view.clip(), (ClipRect{0, 0, 8, 8}));
        EXPECT_EQ(view.clip_depth(), 1);
    }
    EXPECT_EQ(view.clip_depth(), 0);
}

} // namespace
