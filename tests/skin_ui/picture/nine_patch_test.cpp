#include "skin_ui/picture/nine_patch.h"

#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/surface_view.h"

#include "tests/skin_ui/surface_pixels.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using test::pattern_pixel;
using test::pattern_surface;
using test::pixel_at;

// A destination reaching past the int range is cut at the clip instead of wrapping round.
TEST(NinePatch, ADestinationPastTheIntRangeIsCutAtTheClip) {
    const AxisPlan plan = plan_axis(2, INT_MAX, 0, 1, 2, 3, 2, 8);
    EXPECT_EQ(plan.start, 2);
    EXPECT_EQ(plan.length, 6);
    EXPECT_EQ(plan.head_length, 1);
    EXPECT_EQ(plan.middle_length, 5);
    EXPECT_EQ(plan.tail_length, 0);

    // Head 1, zone 1 and tail 1 along both axes of a 3 x 3 bitmap, drawn from (2, 1) on.
    auto target = pattern_surface(8, 4);
    auto source = pattern_surface(3, 3, 0x8000);
    draw_nine_patch(SurfaceView(*target), {2, 1}, {INT_MAX, INT_MAX}, *source, {0, 0}, {1, 1},
                    {2, 2}, {3, 3}, 0, CopyRowOp());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool drawn = x >= 2 && y >= 1;
            const std::uint16_t expected =
                drawn ? pattern_pixel(x == 2 ? 0 : 1, y == 1 ? 0 : 1, 0x8000) : pattern_pixel(x, y);
            ASSERT_EQ(pixel_at(*target, x, y), expected) << x << ", " << y;
        }
    }
}

} // namespace
