#include "skin_ui/text/text_surface.h"

#include "ce/display/dc_surface.h"

#include <gtest/gtest.h>

namespace {

TEST(TextSurface, IsKeptWhileLargeEnoughAndMadeAnewAtTheSizeOtherwise) {
    ce::DcSurface* first = text_surface({400, 200});
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->width(), 400);
    EXPECT_GE(first->height(), 200);
    EXPECT_EQ(text_surface({300, 200}), first);
    EXPECT_EQ(text_surface({400, 10}), first);
    ce::DcSurface* wider = text_surface({600, 100});
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(wider->width(), 600);
    EXPECT_EQ(wider->height(), 100);
    EXPECT_EQ(text_surface({0, 0}), wider);
}

} // namespace
