#include "skin_ui/text/text_surface.h"

#include "ce/display/dc_surface.h"

#include <gtest/gtest.h>

namespace {

TEST(TextSurface, IsKeptWhileLargeEnoughAndGrowsToTheLargerSideOnEachAxis) {
    ce::DcSurface* first = text_surface({400, 200});
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->width(), 400);
    EXPECT_GE(first->height(), 200);
    EXPECT_EQ(text_surface({300, 200}), first);
    EXPECT_EQ(text_surface({400, 10}), first);
    ce::DcSurface* wider = text_surface({600, 100});
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(wider->width(), 600);
    EXPECT_GE(wider->height(), 200);
    EXPECT_EQ(text_surface({0, 0}), wider);

    // A wide flat box and a narrow tall one taking turns: one surface serves both once it grew.
    text_surface({460, 20});
    ce::DcSurface* both = text_surface({40, 800});
    ASSERT_NE(both, nullptr);
    EXPECT_GE(both->width(), 600);
    EXPECT_GE(both->height(), 800);
    EXPECT_EQ(text_surface({460, 20}), both);
    EXPECT_EQ(text_surface({40, 800}), both);
}

} // namespace
