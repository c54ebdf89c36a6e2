#include "skin_ui/raster/surface_view.h"

#include "skin_ui/raster/dim_op.h"
#include "skin_ui/raster/solid_fill_op.h"

#include "tests/skin_ui/surface_pixels.h"

#include <gtest/gtest.h>

namespace {

using test::pattern_pixel;
using test::pixel_at;

TEST(SurfaceView, AViewOverAWholeSurfaceCoversIt) {
    auto surface = test::pattern_surface(7, 5);
    const SurfaceView view(*surface);
    EXPECT_EQ(view.surface(), surface.get());
    EXPECT_EQ(view.clip(), (ClipRect{0, 0, 7, 5}));
    EXPECT_EQ(view.clip_depth(), 0);
}

TEST(SurfaceView, SetRectCutsToTheSurfaceAndCollapsesWhenNothingIsLeft) {
    auto surface = test::pattern_surface(7, 5);
    SurfaceView view(*surface);
    view.set_rect({-3, 2}, {4, 20});
    EXPECT_EQ(view.clip(), (ClipRect{0, 2, 4, 5}));
    view.set_rect({5, 1}, {3, 4});
    EXPECT_EQ(view.clip(), (ClipRect{5, 1, 5, 1}));
    view.set_rect({2, 6}, {9, 9});
    EXPECT_EQ(view.clip(), (ClipRect{2, 6, 2, 6}));
}

TEST(SurfaceView, WithoutASurfaceKeepsItsRectangleAndDrawsNothing) {
    SurfaceView view(nullptr, {1, 2}, {3, 4});
    view.set_rect({0, 0}, {10, 10});
    EXPECT_EQ(view.clip(), (ClipRect{1, 2, 3, 4}));
    view.fill({0, 0}, {10, 10}, SolidFillOp(0));
}

TEST(SurfaceView, FillStaysInsideTheViewsRectangle) {
    auto surface = test::pattern_surface(7, 5);
    SurfaceView view(*surface);
    view.set_rect({2, 1}, {5, 3});
    view.fill({0, 0}, {4, 10}, DimOp(0));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(pixel_at(*surface, x, y), inside ? 0 : pattern_pixel(x, y)) << x << ", " << y;
        }
    }
    test::expect_padding_untouched(*surface);
}

TEST(SurfaceView, FillRgbaKeepsTheHighBitsOfEachChannelAndIgnoresAlpha) {
    auto surface = test::pattern_surface(3, 2);
    const SurfaceView view(*surface);
    fill_rgba(view, {0, 0}, {3, 1}, 255, 0, 255, 0);
    fill_rgba(view, {0, 1}, {3, 1}, 0x12, 0x34, 0x56, 255);
    EXPECT_EQ(pixel_at(*surface, 2, 0), 0xF81F);
    EXPECT_EQ(pixel_at(*surface, 0, 1), 0x11AA);
}

TEST(PointBounds, AreComponentWise) {
    EXPECT_EQ(point_max({1, 5}, {3, 2}), (Point{3, 5}));
    EXPECT_EQ(point_min({1, 5}, {3, 2}), (Point{1, 2}));
}

} // namespace
