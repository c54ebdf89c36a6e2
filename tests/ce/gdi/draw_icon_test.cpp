/*
 * Draws a 2 x 2 icon of known colours and alphas with DrawIconEx and checks blending, scaling,
 * clipping and refused handles. Each test first fills its surface with black or white, so the
 * expected blend is known and untouched pixels can be recognised.
 */
#include "ce/display/dc_surface.h"
#include "ce/gdi/gdi.h"
#include "ce/gdi/icon.h"
#include "ce/kernel/last_error.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// 2 x 2: opaque red, transparent, white at half alpha, opaque blue.
HICON four_pixel_icon() {
    auto image = std::make_shared<ce::IconImage>();
    image->width = 2;
    image->height = 2;
    // Each value holds alpha, red, green and blue from the top byte down, row by row. The second
    // has alpha 0, so its colour bits must not show.
    image->pixels = {0xFFFF0000, 0x0012345, 0x80FFFFFF, 0xFF0000FF};
    return ce::create_icon(image);
}

void fill(ce::Surface& surface, std::uint16_t pixel) {
    for (int y = 0; y < surface.height(); ++y) {
        std::fill_n(surface.row(y), surface.width(), pixel);
    }
}

TEST(DrawIconEx, BlendsEachPixelByItsAlphaAtTheIconsOwnSize) {
    HICON icon = four_pixel_icon();
    auto surface = ce::DcSurface::create(4, 3);
    fill(*surface, 0x0000);
    // A width and height of 0 without DI_DEFAULTSIZE keep the icon's own size, so it covers
    // columns 1 and 2 of rows 1 and 2.
    EXPECT_TRUE(DrawIconEx(surface->dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(surface->row(0)[1], 0x0000);
    EXPECT_EQ(surface->row(1)[1], 0xF800); // red
    EXPECT_EQ(surface->row(1)[2], 0x0000); // transparent: black stays
    // Alpha 0x80 of white over black gives 128 per channel: 16, 32 and 16 in 5-6-5, which is
    // 0x8410.
    EXPECT_EQ(surface->row(2)[1], 0x8410); // half white over black
    EXPECT_EQ(surface->row(2)[2], 0x001F); // blue
    EXPECT_EQ(surface->row(1)[3], 0x0000);
    DestroyIcon(icon);
}

TEST(DrawIconEx, ScalesToTheGivenSizeAndClipsToThePixels) {
    HICON icon = four_pixel_icon();
    auto surface = ce::DcSurface::create(3, 3);
    fill(*surface, 0xFFFF);
    EXPECT_TRUE(DrawIconEx(surface->dc(), -1, -1, icon, 4, 4, 0, nullptr, DI_NORMAL));
    // Every icon pixel covers 2 x 2; the first row and column lie outside.
    EXPECT_EQ(surface->row(0)[0], 0xF800);
    // Columns 1 and 2 of row 0 come from the transparent icon pixel, so the white fill stays.
    EXPECT_EQ(surface->row(0)[1], 0xFFFF);
    EXPECT_EQ(surface->row(0)[2], 0xFFFF);
    EXPECT_EQ(surface->row(1)[0], 0xFFFF); // half white over white
    EXPECT_EQ(surface->row(2)[2], 0x001F);
    SetLastError(0);
    EXPECT_FALSE(DrawIconEx(surface->dc(), 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DestroyIcon(icon);
    // The handle was destroyed just above and is refused as the null one was.
    EXPECT_FALSE(DrawIconEx(surface->dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

} // namespace
