/*
 * Checks how RenderSurface creates, keeps, swaps and releases its pixels, how it draws itself into
 * a view, and what happens when it is resized or released under a clip. The pixel total is shared
 * by all surfaces of the process, so tests note it first and compare differences, and inner blocks
 * end the surfaces' lives before the last comparison. The clip tests end a child process on
 * purpose and then read the reason from the log it left on the scratch device.
 */
#include "skin_ui/raster/render_surface.h"

#include "ce/device/device_root.h"
#include "ce/display/memory_surface.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "skin_ui/raster/clip_scope.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/key_row_op.h"

#include "tests/skin_ui/surface_pixels.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

using test::pattern_pixel;
using test::pixel_at;

// Writes through the row pointers, so the surface must have pixels unless its size is 0 x 0, when
// the loops do not run.
void fill_pattern(RenderSurface& surface, std::uint16_t base) {
    const Point size = surface.surface_size();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            surface.surface()->row(y)[x] = pattern_pixel(x, y, base);
        }
    }
}

TEST(RenderSurface, EmptyUntilRecreated) {
    const std::int32_t before = RenderSurface::total_pixels();
    RenderSurface surface;
    EXPECT_EQ(surface.surface(), nullptr);
    EXPECT_EQ(surface.surface_size(), (Point{0, 0}));
    EXPECT_EQ(surface.clip(), (ClipRect{0, 0, 0, 0}));
    // False because the size is already 0 x 0, so there is nothing to change.
    EXPECT_FALSE(surface.recreate({0, 0}));
    EXPECT_EQ(RenderSurface::total_pixels(), before);
}

TEST(RenderSurface, RecreateMakesPixelsOnlyWhenTheSizeChanges) {
    const std::int32_t before = RenderSurface::total_pixels();
    {
        RenderSurface surface({7, 5});
        EXPECT_EQ(surface.surface_size(), (Point{7, 5}));
        EXPECT_EQ(surface.clip(), (ClipRect{0, 0, 7, 5}));
        EXPECT_EQ(surface.surface()->pitch(), 16);
        // Counts 7 x 5 pixels; the padding pixel at the end of each row is left out, although the
        // pitch has room for 8.
        EXPECT_EQ(RenderSurface::total_pixels(), before + 35);

        fill_pattern(surface, 0);
        // The same pointer and an unchanged last pixel together show that a call with the current
        // size neither replaces nor clears the pixels.
        const ce::Surface* pixels = surface.surface();
        EXPECT_FALSE(surface.recreate({7, 5}));
        EXPECT_EQ(surface.surface(), pixels);
        EXPECT_EQ(pixel_at(*surface.surface(), 6, 4), pattern_pixel(6, 4));

        EXPECT_TRUE(surface.recreate({3, 2}));
        EXPECT_EQ(surface.clip(), (ClipRect{0, 0, 3, 2}));
        // The 35 old pixels must leave the total as the 6 new ones join it.
        EXPECT_EQ(RenderSurface::total_pixels(), before + 6);

        EXPECT_TRUE(surface.recreate({0, 0}));
        // Shrinking to nothing leaves an empty surface rather than none, unlike a RenderSurface
        // that never had a size.
        ASSERT_NE(surface.surface(), nullptr);
        EXPECT_EQ(surface.surface_size(), (Point{0, 0}));
        EXPECT_EQ(RenderSurface::total_pixels(), before);
        EXPECT_FALSE(surface.recreate({0, 0}));

        EXPECT_TRUE(surface.recreate({4, 4}));
        EXPECT_EQ(RenderSurface::total_pixels(), before + 16);
    }
    EXPECT_EQ(RenderSurface::total_pixels(), before);
}

TEST(RenderSurface, ReleaseHandsOverThePixels) {
    const std::int32_t before = RenderSurface::total_pixels();
    RenderSurface surface({4, 3});
    fill_pattern(surface, 0x4000);
    std::unique_ptr<ce::Surface> released = surface.release();
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(pixel_at(*released, 3, 2), pattern_pixel(3, 2, 0x4000));
    EXPECT_EQ(surface.surface(), nullptr);
    EXPECT_EQ(surface.clip(), (ClipRect{0, 0, 0, 0}));
    // The pixels leave the total as soon as they are handed over, even though the released surface
    // is still alive here.
    EXPECT_EQ(RenderSurface::total_pixels(), before);
}

// 46341 x 46341 is one pixel row past what an int32 holds. The pages are reserved, not touched.
TEST(RenderSurface, TotalPixelsStopsAtTheInt32Maximum) {
    const std::int32_t before = RenderSurface::total_pixels();
    {
        RenderSurface huge({46341, 46341});
        // The reservation can fail on a small machine, and then there is no total to check.
        if (huge.surface() == nullptr) {
            GTEST_SKIP() << "this machine cannot reserve 4.3 GB";
        }
        EXPECT_EQ(RenderSurface::total_pixels(), std::numeric_limits<std::int32_t>::max());
    }
    // 46341 x 46341 is 2147488281, which is 4634 above the int32 maximum. If the running total
    // itself had been cut at the maximum, taking the full size off again would leave it too low,
    // so the limit may apply only to the value reported.
    EXPECT_EQ(RenderSurface::total_pixels(), before);
}

TEST(RenderSurface, SwapExchangesTheViewsAndSwapWholeTheOwnedSurfacesToo) {
    const std::int32_t before = RenderSurface::total_pixels();
    {
        RenderSurface a({4, 3});
        RenderSurface b({2, 2});
        ce::Surface* pixels_a = a.surface();
        ce::Surface* pixels_b = b.surface();
        a.swap_whole(b);
        EXPECT_EQ(a.surface(), pixels_b);
        EXPECT_EQ(b.clip(), (ClipRect{0, 0, 4, 3}));
        // The owned surfaces went along: resizing a replaces what it now shows.
        EXPECT_TRUE(a.recreate({5, 5}));
        // False shows that b now has the size 4 x 3 for its own, so nothing is made anew and it
        // keeps the pixels that were a's.
        EXPECT_FALSE(b.recreate({4, 3}));
        EXPECT_EQ(b.surface(), pixels_a);

        b.swap(a);
        EXPECT_EQ(b.surface_size(), (Point{5, 5}));
        EXPECT_EQ(a.surface(), pixels_a);
        // After a plain swap each object shows pixels that the other one owns. Swapping back pairs
        // views and owners again before both are destroyed.
        a.swap(b);
    }
    EXPECT_EQ(RenderSurface::total_pixels(), before);
}

TEST(RenderSurface, BlitToAndStretchToDrawTheWholeSurfaceClippedByTheView) {
    RenderSurface picture({3, 2});
    fill_pattern(picture, 0x8000);
    picture.surface()->row(0)[1] = 0xF81F;
    auto target = test::pattern_surface(9, 6);
    SurfaceView view(*target);
    // The view leaves out the target's last column, so a drawing that obeyed only the target's
    // edges would reach column 8.
    view.set_rect({0, 0}, {8, 6});

    // The three columns fall on 6, 7 and 8. The key pixel leaves 7, 1 alone, and column 8 is cut
    // by the view.
    picture.blit_to(view, {6, 1}, KeyRowOp());
    EXPECT_EQ(pixel_at(*target, 6, 1), pattern_pixel(0, 0, 0x8000));
    EXPECT_EQ(pixel_at(*target, 7, 1), pattern_pixel(7, 1));
    EXPECT_EQ(pixel_at(*target, 7, 2), pattern_pixel(1, 1, 0x8000));
    EXPECT_EQ(pixel_at(*target, 8, 2), pattern_pixel(8, 2));

    picture.stretch_to(view, {0, 2}, {6, 4}, CopyRowOp());
    for (int y = 2; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Each source pixel covers 2 x 2. CopyRowOp gives the key colour no special treatment,
            // so source pixel 1, 0 appears at columns 2 and 3 of rows 2 and 3.
            ASSERT_EQ(pixel_at(*target, x, y),
                      x / 2 == 1 && y < 4 ? 0xF81F : pattern_pixel(x / 2, (y - 2) / 2, 0x8000))
                << x << ", " << y;
        }
    }
    test::expect_padding_untouched(*target);

    RenderSurface empty;
    empty.blit_to(view, {0, 0}, CopyRowOp());
    empty.stretch_to(view, {0, 0}, {4, 4}, CopyRowOp());
    EXPECT_EQ(pixel_at(*target, 6, 0), pattern_pixel(6, 0));
}

// Gives each test its own scratch device and turns on the log setting, so that the message written
// just before the process ends can be found in a file.
class RenderSurfaceInClip : public testing::Test {
protected:
    void SetUp() override {
        // In the fast style the child is forked from the running test and uses the same scratch
        // device, so the parent can read what the child logged.
        GTEST_FLAG_SET(death_test_style, "fast");
        get_log();
        ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    }

    // Returns the raw bytes; a file that cannot be opened gives an empty string, so the search for
    // the message fails instead of the read.
    std::string log_bytes() const {
        std::ifstream in(ce::host_path(u"\\Temp\\" + expand_path(u"%app_name%.txt")),
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Puts the low byte of each unit first, as the log is searched byte by byte: G, 0x0047,
    // becomes 47 00.
    static std::string utf16_bytes(const std::u16string& text) {
        std::string bytes;
        for (char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    }

    test::ScratchDevice device_;
};

TEST_F(RenderSurfaceInClip, RecreateEndsTheProcess) {
    RenderSurface surface({4, 4});
    ClipScope scope(surface, {1, 1}, {2, 2});
    // The call runs in the child, so the parent's surface keeps its 4 x 4 size and its clip for
    // the checks below. Exit code 0 does not say why the process ended, which is why the log is
    // searched as well.
    EXPECT_EXIT(surface.recreate({8, 8}), testing::ExitedWithCode(0), "");
    EXPECT_NE(log_bytes().find(utf16_bytes(
                  u"Gluck: Clip is in effect, cannot resize @ RenderSurface::recreate\n")),
              std::string::npos);
    // The size check comes first: an unchanged size returns before the clip matters.
    EXPECT_FALSE(surface.recreate({4, 4}));
}

// A release is reported at the same place as a resize.
TEST_F(RenderSurfaceInClip, ReleaseEndsTheProcess) {
    RenderSurface surface({4, 4});
    ClipScope scope(surface, {1, 1}, {2, 2});
    // Only the child gives up its pixels or exits; in the parent the surface and the scope stay
    // valid until the test ends.
    EXPECT_EXIT(surface.release(), testing::ExitedWithCode(0), "");
    EXPECT_NE(log_bytes().find(utf16_bytes(
                  u"Gluck: Clip is in effect, cannot resize @ RenderSurface::recreate\n")),
              std::string::npos);
}

} // namespace
