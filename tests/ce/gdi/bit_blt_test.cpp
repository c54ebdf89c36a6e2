/*
 * Copies pixels between small 16-bit surfaces with BitBlt and compares whole rows with hand-worked
 * values. Sources are numbered so that each result shows which pixel it came from. The cases cover
 * clipping, overlapping copies within one surface, and a bottom-up bitmap whose memory order
 * differs from its picture order.
 */
#include "ce/display/dc_surface.h"
#include "ce/gdi/gdi.h"
#include "ce/kernel/last_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// pixel (x, y) = y * 16 + x + 1
void number(ce::Surface& surface) {
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            // Values start at 1, so a 0 in a target marks a pixel that was not written. They stay
            // distinct up to a width of 16.
            surface.row(y)[x] = static_cast<std::uint16_t>(y * 16 + x + 1);
        }
    }
}

void clear(ce::Surface& surface) {
    for (int y = 0; y < surface.height(); ++y) {
        std::fill_n(surface.row(y), surface.width(), std::uint16_t{0});
    }
}

std::vector<std::uint16_t> row_of(const ce::Surface& surface, int y) {
    return {surface.row(y), surface.row(y) + surface.width()};
}

TEST(BitBlt, CopiesPixelsClippedToBothContexts) {
    auto source = ce::DcSurface::create(4, 3);
    auto target = ce::DcSurface::create(5, 3);
    number(*source);
    struct Case {
        const char* name;
        int x, y, width, height, source_x, source_y;
        std::vector<std::vector<std::uint16_t>> rows;
    };
    // Clipping one side shifts the other. At x = -2 the first two source columns fall away, so
    // target column 0 receives 3. With source_x = -1 the first column has no source, so target
    // column 1 stays 0 and column 2 receives 1.
    const Case cases[] = {
        {"whole", 0, 0, 4, 3, 0, 0, {{1, 2, 3, 4, 0}, {17, 18, 19, 20, 0}, {33, 34, 35, 36, 0}}},
        {"offset", 2, 1, 9, 9, 1, 0, {{0, 0, 0, 0, 0}, {0, 0, 2, 3, 4}, {0, 0, 18, 19, 20}}},
        {"left of the target",
         -2,
         0,
         4,
         1,
         0,
         0,
         {{3, 4, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"left of the source",
         1,
         0,
         3,
         1,
         -1,
         0,
         {{0, 0, 1, 2, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"nothing", 0, 0, 0, 3, 0, 0, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"far away", 1 << 30, 0, 3, 3, 0, 0, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear(*target);
        // A copy clipped down to nothing still counts as success.
        EXPECT_TRUE(BitBlt(target->dc(), c.x, c.y, c.width, c.height, source->dc(), c.source_x,
                           c.source_y, SRCCOPY));
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(row_of(*target, y), c.rows[y]) << "row " << y;
        }
    }
    SetLastError(0);
    EXPECT_FALSE(BitBlt(target->dc(), 0, 0, 1, 1, source->dc(), 0, 0, 0x00EE0086));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(BitBlt(target->dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(BitBlt, OverlappingCopiesWithinOneContextReadTheOldPixels) {
    auto surface = ce::DcSurface::create(4, 4);
    number(*surface);
    // Moves the block down and right, so copying rows from the top would overwrite row 1 before it
    // is read as a source.
    EXPECT_TRUE(BitBlt(surface->dc(), 1, 1, 3, 3, surface->dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(row_of(*surface, 1), (std::vector<std::uint16_t>{17, 1, 2, 3}));
    EXPECT_EQ(row_of(*surface, 3), (std::vector<std::uint16_t>{49, 33, 34, 35}));
    EXPECT_TRUE(BitBlt(surface->dc(), 0, 0, 3, 3, surface->dc(), 1, 1, SRCCOPY));
    EXPECT_EQ(row_of(*surface, 0), (std::vector<std::uint16_t>{1, 2, 3, 4}));
    // Row 2 held 33, 17, 18, 19 after the first copy; its last three pixels move here, and column
    // 3 keeps the 3 written earlier.
    EXPECT_EQ(row_of(*surface, 1), (std::vector<std::uint16_t>{17, 18, 19, 3}));
}

TEST(BitBlt, ABottomUpSourceIsReadPictureRowsFirst) {
    // BITMAPINFO has room for one colour entry, but BI_BITFIELDS needs three masks after the
    // header. The positive height of 2 makes the bitmap bottom-up.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{{sizeof(BITMAPINFOHEADER), 1, 2, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0},
           {0xF800, 0x07E0, 0x001F}};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Rows of 4 bytes, the bottom row first in memory.
    static_cast<std::uint16_t*>(bits)[0] = 0xB0B0;
    // Index 2 starts the second row, because one 16-bit pixel is padded to 4 bytes. This is the
    // top row of the picture.
    static_cast<std::uint16_t*>(bits)[2] = 0x7070;
    auto target = ce::DcSurface::create(1, 2);
    EXPECT_TRUE(BitBlt(target->dc(), 0, 0, 1, 2, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target->row(0)[0], 0x7070);
    EXPECT_EQ(target->row(1)[0], 0xB0B0);
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
