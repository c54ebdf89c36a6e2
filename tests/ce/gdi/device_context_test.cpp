/*
 * Exercises memory device contexts through the GDI calls: selecting objects, text state, brush
 * fills and bitmap lifetime. Most tests take their context from a DcSurface, whose 16-bit rows can
 * be read and written directly, so a drawing call is judged by the pixels it leaves. Selection
 * follows one pattern throughout: SelectObject puts a handle in the slot for its type and returns
 * the handle that was there. Deleting a handle and letting go of a selection are separate steps,
 * and the tests check both orders.
 */
#include "ce/display/dc_surface.h"
#include "ce/gdi/gdi.h"
#include "ce/kernel/last_error.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An object of a kind the device does not select (as a font kind of the text engine would be).
class TestFont : public ce::GdiObject {
public:
    // Reporting OBJ_FONT is all this object does, and it is enough for SelectObject to place it in
    // the context's font slot.
    DWORD object_type() const override { return OBJ_FONT; }
};

TEST(DeviceContext, SelectObjectKeepsOneObjectPerTypeAndHandsBackThePreviousOne) {
    // Counted before the surface exists; the inner block ends the surface before the last line
    // compares, so its context and bitmap must have left the count too.
    const auto open_before = ce::gdi_object_count();
    {
        auto surface = ce::DcSurface::create(4, 4);
        ASSERT_NE(surface, nullptr);
        HDC dc = surface->dc();
        EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
        EXPECT_EQ(GetObjectType(surface->bitmap()), OBJ_BITMAP);

        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ font = ce::insert_gdi_object(std::make_shared<TestFont>());
        EXPECT_EQ(SelectObject(dc, red), nullptr); // none selected before
        EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        EXPECT_EQ(SelectObject(dc, black), red);
        // The font comes back as its own predecessor, which shows that selecting two brushes in
        // between left the font slot alone.
        EXPECT_EQ(SelectObject(dc, font), font);
        auto context = ce::lookup_gdi_object_as<ce::DeviceContext>(dc);
        EXPECT_EQ(context->font_handle(), font);
        EXPECT_EQ(context->brush_handle(), black);
        EXPECT_EQ(context->bitmap_handle(), surface->bitmap());

        // Stale and foreign handles are refused.
        SetLastError(0);
        EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        // A live handle of the wrong type: a brush cannot stand in for a context.
        EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(red), font), nullptr);
        EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(0x1234)), 0u);

        // Black has already replaced red in the context, so nothing selects red when it is
        // deleted.
        EXPECT_TRUE(DeleteObject(red));
        EXPECT_FALSE(DeleteObject(red));  // gone
        EXPECT_FALSE(DeleteObject(dc));   // contexts go with DeleteDC
        EXPECT_TRUE(DeleteObject(black)); // stock objects stay
        EXPECT_EQ(GetObjectType(black), OBJ_BRUSH);
        EXPECT_TRUE(DeleteObject(font));
    }
    EXPECT_EQ(ce::gdi_object_count(), open_before);
}

TEST(DeviceContext, TextStateStartsBlackOnWhiteOpaqueAndHandsBackThePreviousValue) {
    auto surface = ce::DcSurface::create(2, 2);
    HDC dc = surface->dc();
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // 7 is no background mode: the call returns 0 for failure, and the next line checks that the
    // earlier mode survived.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // The failure value cannot be 0 here, since 0 is a valid colour, black.
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
}

TEST(DeviceContext, FillRectPaintsTheBrushColourClippedToThePixels) {
    auto surface = ce::DcSurface::create(5, 3);
    for (int y = 0; y < 3; ++y) {
        std::fill_n(surface->row(y), 5, std::uint16_t{0x1111});
    }
    // In 5-6-5 pixels, 255 becomes 31, 128 becomes 32 and 8 becomes 1: 0xF800 + 0x0400 + 0x0001 =
    // 0xFC01.
    HBRUSH brush = CreateSolidBrush(RGB(255, 128, 8));
    // The right and bottom edges are exclusive, so this covers x from -2 to 2 and y from 1 to 8;
    // on a 5 x 3 surface, columns 0 to 2 of rows 1 and 2 remain.
    const RECT rect{-2, 1, 3, 9};
    EXPECT_TRUE(FillRect(surface->dc(), &rect, brush));
    const RECT all{0, 0, 5, 3};
    // The null brush succeeds without painting; any pixel it touched would fail in the loop below.
    EXPECT_TRUE(FillRect(surface->dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const std::uint16_t expected = (y >= 1 && x < 3) ? 0xFC01 : 0x1111;
            EXPECT_EQ(surface->row(y)[x], expected) << x << "," << y;
        }
    }
    EXPECT_FALSE(FillRect(surface->dc(), &rect, reinterpret_cast<HBRUSH>(surface->bitmap())));
    DeleteObject(brush);
}

TEST(DeviceContext, ABitmapDeletedWhileSelectedLivesUntilTheContextLetsGo) {
    auto surface = ce::DcSurface::create(3, 3);
    HDC dc = CreateCompatibleDC(nullptr);
    // BITMAPINFO has room for one colour entry only, while BI_BITFIELDS reads three masks behind
    // the header. The height of -3 makes the bitmap top-down, so row 0 comes first in memory.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{{sizeof(BITMAPINFOHEADER), 3, -3, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0},
           {0xF800, 0x07E0, 0x001F}};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ASSERT_NE(previous, nullptr);
    // Three 16-bit pixels take 6 bytes, padded to 8, or four elements; row 1 therefore starts at
    // element 4.
    static_cast<std::uint16_t*>(bits)[4 + 1] = 0xBEEF; // rows of 8 bytes: (1, 1)
    EXPECT_TRUE(DeleteObject(bitmap));
    // Still drawn from: the centre pixel reaches the surface.
    EXPECT_TRUE(BitBlt(surface->dc(), 0, 0, 3, 3, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(surface->row(1)[1], 0xBEEF);
    EXPECT_TRUE(DeleteDC(dc));
    // The first call removed the handle, so a second one has no context to delete.
    EXPECT_FALSE(DeleteDC(dc));
}

} // namespace
