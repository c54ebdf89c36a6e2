/*
 * Checks fonts made by CreateFontIndirectW through the metrics, widths and pixels they produce.
 * The fixture pins one DejaVu Sans file, so exact numbers can be expected whatever fontconfig
 * would choose. Its helpers select the font into a short-lived context or surface, read the result
 * and drop the context again, so the font belongs to the test alone afterwards. The later tests
 * cover creation failures, the lifetime of fonts and the stock font that contexts start with.
 */
#include "ce/gdi/gdi_font.h"

#include "ce/display/dc_surface.h"
#include "ce/gdi/brush.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_text.h"
#include "ce/gdi/window_dc.h"
#include "ce/kernel/last_error.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr char pinned_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The sign of the height selects its meaning: negative gives the em in pixels, positive the height
// of the whole line, and 0 the default size.
LOGFONTW logical_font(LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    const std::u16string_view face = u"Tahoma";
    // The structure starts zeroed, so the copied name is already terminated.
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

// Takes the record by value so that callers can pass a temporary, although the API wants an
// address.
HFONT create(LOGFONTW logical) {
    return CreateFontIndirectW(&logical);
}

class GdiFont : public testing::Test {
protected:
    // The font's metrics as a memory device context reports them.
    static TEXTMETRICW metrics_of(HFONT font) {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, font);
        TEXTMETRICW metrics{};
        EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
        // The context must go before the caller deletes the font, because a selection keeps its
        // object alive.
        DeleteDC(dc);
        return metrics;
    }

    // The pixels that the text changes on a white surface, drawn black at the top left.
    static std::vector<std::uint16_t> drawn(HFONT font, std::u16string_view text,
                                            UINT placement = DT_LEFT | DT_TOP) {
        auto surface = ce::DcSurface::create(120, 40);
        for (int y = 0; y < 40; ++y) {
            std::fill(surface->row(y), surface->row(y) + 120, 0xFFFF);
        }
        SelectObject(surface->dc(), font);
        SetBkMode(surface->dc(), TRANSPARENT);
        RECT rect{0, 0, 120, 40};
        // DT_SINGLELINE is also what makes DT_VCENTER take effect, and DT_NOPREFIX keeps an
        // ampersand an ordinary character.
        DrawTextW(surface->dc(), text.data(), static_cast<int>(text.size()), &rect,
                  DT_SINGLELINE | DT_NOPREFIX | placement);
        std::vector<std::uint16_t> pixels;
        for (int y = 0; y < 40; ++y) {
            // Rows are joined without gaps, so pixel (x, y) is found at y * 120 + x.
            pixels.insert(pixels.end(), surface->row(y), surface->row(y) + 120);
        }
        return pixels;
    }

    static int width_of(HFONT font, std::u16string_view text) {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, font);
        SIZE size{};
        // With no pointer for the number of characters that fit, the extent of 0 sets no limit and
        // the size covers the whole text.
        GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr, nullptr,
                              &size);
        DeleteDC(dc);
        return size.cx;
    }

    // Set before each test body; a test can override it with a ScopedEnv of its own.
    test::ScopedEnv pin{"CE_FONT_FILE", pinned_font};
};

TEST_F(GdiFont, ACharacterHeightGivesTheLineMetricsOfTheFontFile) {
    // The pinned file has 2048 units per em and a line of 1901 units above the baseline and 483
    // below it; each is scaled to the em and rounded.
    struct Case {
        LONG height;
        LONG ascent;
        LONG descent;
    };
    // For an em of 14, 1901 * 14 / 2048 = 12.99 gives 13 and 483 * 14 / 2048 = 3.30 gives 3. The
    // line is then 16 pixels, 2 more than the em, and that excess is the internal leading.
    for (const Case c : {Case{-14, 13, 3}, Case{-32, 30, 8}, Case{-6, 6, 1}, Case{0, 11, 3}}) {
        HFONT font = create(logical_font(c.height));
        ASSERT_NE(font, nullptr);
        const TEXTMETRICW metrics = metrics_of(font);
        const LONG em = c.height == 0 ? ce::default_font_pixels : -c.height;
        EXPECT_EQ(metrics.tmAscent, c.ascent) << c.height;
        EXPECT_EQ(metrics.tmDescent, c.descent) << c.height;
        EXPECT_EQ(metrics.tmHeight, c.ascent + c.descent) << c.height;
        EXPECT_EQ(metrics.tmInternalLeading, c.ascent + c.descent - em) << c.height;
        EXPECT_EQ(metrics.tmWeight, FW_NORMAL);
        EXPECT_GT(metrics.tmAveCharWidth, 0);
        EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
        DeleteObject(font);
    }
}

TEST_F(GdiFont, ACellHeightIsWhatTheLineTakes) {
    for (const LONG height : {10, 16, 33, 120}) {
        HFONT font = create(logical_font(height));
        ASSERT_NE(font, nullptr);
        // A 16 pixel line needs an em of 16 * 2048 / 2384 = 13.7. Rounding the em, the ascent and
        // the descent can move the line, so one pixel either way is accepted.
        EXPECT_LE(std::abs(metrics_of(font).tmHeight - height), 1) << height;
        DeleteObject(font);
    }
}

TEST_F(GdiFont, NegativeOrHugeHeightsAreBounded) {
    // The largest em, 1024 pixels, takes a line of 1189 pixels in the pinned file.
    for (const LONG height : {INT_MIN, INT_MIN + 1, -100000, 100000, INT_MAX}) {
        HFONT font = create(logical_font(height));
        ASSERT_NE(font, nullptr) << height;
        const TEXTMETRICW metrics = metrics_of(font);
        // Line height less internal leading is the em again, which reaches the same limit for
        // either sign.
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, ce::max_font_pixels) << height;
        EXPECT_GT(width_of(font, u"W"), 0);
        // A full block far larger than the surface, centred on it, covers it.
        const auto pixels = drawn(font, u"\u2588", DT_VCENTER);
        // All 120 * 40 = 4800 pixels must be black.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x0000),
                  static_cast<std::ptrdiff_t>(pixels.size()));
        DeleteObject(font);
    }
}

TEST_F(GdiFont, BoldAndItalicChangeTheGlyphsTheFileLacks) {
    HFONT regular = create(logical_font(-20));
    HFONT bold = create(logical_font(-20, FW_BOLD));
    LOGFONTW italic_font = logical_font(-20);
    italic_font.lfItalic = 1;
    HFONT italic = create(italic_font);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(italic, nullptr);
    EXPECT_EQ(metrics_of(bold).tmWeight, FW_BOLD);
    EXPECT_EQ(metrics_of(italic).tmItalic, 1);
    // The pinned file is upright and regular: bold is made wider, italic only slanted.
    EXPECT_GT(width_of(bold, u"Hello"), width_of(regular, u"Hello"));
    EXPECT_EQ(width_of(italic, u"Hello"), width_of(regular, u"Hello"));
    EXPECT_NE(drawn(italic, u"Hello"), drawn(regular, u"Hello"));
    EXPECT_NE(drawn(bold, u"Hello"), drawn(regular, u"Hello"));
    for (HFONT font : {regular, bold, italic}) {
        DeleteObject(font);
    }
}

TEST_F(GdiFont, UnderlineAndStrikeOutRunUnderTheWholeText) {
    // Blanks draw nothing of their own, so every pixel drawn belongs to a bar.
    const std::u16string_view blanks = u"    ";
    HFONT plain = create(logical_font(-20));
    const int width = width_of(plain, blanks);
    const LONG ascent = metrics_of(plain).tmAscent;
    const auto white = drawn(plain, blanks);
    // Confirms the premise: blanks without a bar leave the surface white.
    EXPECT_EQ(std::count(white.begin(), white.end(), 0xFFFF),
              static_cast<std::ptrdiff_t>(white.size()));

    struct Case {
        bool underline;
        bool below_baseline;
    };
    // The underline is expected from the baseline down and the strike-out above it. Each case sets
    // just one flag, so the rows found belong to a single bar.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        LOGFONTW logical = logical_font(-20);
        logical.lfUnderline = c.underline ? 1 : 0;
        logical.lfStrikeOut = c.underline ? 0 : 1;
        HFONT font = create(logical);
        const auto pixels = drawn(font, blanks);
        int rows = 0;
        for (int y = 0; y < 40; ++y) {
            const auto row = pixels.begin() + y * 120;
            if (std::count(row, row + 120, 0x0000) == 0) {
                continue;
            }
            ++rows;
            // The text starts at row 0, so the baseline lies at row tmAscent.
            EXPECT_EQ(y >= ascent, c.below_baseline) << y;
            // The bar fills the measured width from the left edge, and the next line checks that
            // it does not run past it.
            EXPECT_EQ(std::count(row, row + width, 0x0000), width) << y;
            EXPECT_EQ(std::count(row + width, row + 120, 0xFFFF), 120 - width) << y;
        }
        // Without this, a font that drew no bar would pass, as the checks in the loop would never
        // run.
        EXPECT_GE(rows, 1);
        const TEXTMETRICW metrics = metrics_of(font);
        EXPECT_EQ(metrics.tmUnderlined, c.underline ? 1 : 0);
        EXPECT_EQ(metrics.tmStruckOut, c.underline ? 0 : 1);
        DeleteObject(font);
    }
    DeleteObject(plain);
}

TEST_F(GdiFont, NoFontWithoutARecordOrAFile) {
    SetLastError(0);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // Replaces the fixture's pin for the rest of this test. The record is valid now, so the error
    // must name the missing file and not the parameter.
    test::ScopedEnv missing("CE_FONT_FILE", "/nonexistent/font.ttf");
    SetLastError(0);
    EXPECT_EQ(create(logical_font(-14)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(GdiFont, AFontIsAGdiObjectUntilDeleted) {
    const std::size_t before = ce::gdi_object_count();
    HFONT font = create(logical_font(-14));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    EXPECT_EQ(ce::gdi_object_count(), before + 1);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(ce::gdi_object_count(), before);
    EXPECT_FALSE(DeleteObject(font));
}

TEST_F(GdiFont, EveryContextStartsWithTheStockSystemFont) {
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetObjectType(system), OBJ_FONT);
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // Both kinds of context must behave alike, the one made in memory and the one GetDC gives for
    // the screen.
    for (HDC dc : {memory, screen}) {
        HFONT font = create(logical_font(-30));
        // The weak_ptr watches the object without owning it; the pointer returned by the lookup
        // ends with this statement, so only the handle and later the selection hold the font.
        std::weak_ptr<ce::GdiObject> alive = ce::lookup_gdi_object(font);
        // Selecting a font hands back the system font, and selecting that back lets go of the
        // font: deleted, it is gone with its glyphs.
        EXPECT_EQ(SelectObject(dc, font), system);
        EXPECT_EQ(SelectObject(dc, system), font);
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_TRUE(alive.expired());
    }
    EXPECT_TRUE(DeleteObject(system)); // a stock object stays
    EXPECT_EQ(GetObjectType(system), OBJ_FONT);
    ReleaseDC(nullptr, screen);
    DeleteDC(memory);
}

TEST_F(GdiFont, AContextWithoutAFontUsesTheDefaultFace) {
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICW metrics{};
    // Nothing has been selected, so these are the metrics of the font the context starts with;
    // they must match a font created with height 0.
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    HFONT font = create(logical_font(0));
    EXPECT_EQ(metrics.tmHeight, metrics_of(font).tmHeight);
    DeleteObject(font);
    DeleteDC(dc);
}

} // namespace
