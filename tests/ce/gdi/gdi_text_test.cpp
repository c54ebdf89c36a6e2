/*
 * Checks text measuring and drawing on an off-screen 16-bit surface, mostly by comparing one
 * call's result with another's instead of with stored images. The fixture selects one font into a
 * memory context, and its helpers clear the surface, draw, and copy the pixels out, so expected
 * images come from further draws, shifts and crops. Measured extents supply the numbers from which
 * the alignment and ellipsis cases are computed. Colours and background mode live in the shared
 * context and stay as last set, so a test that changes them changes its own later draws. Refused
 * calls are checked through their return values and, in most cases, the last error.
 */
#include "ce/gdi/gdi_text.h"

#include "ce/display/dc_surface.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_font.h"
#include "ce/kernel/last_error.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The fixture hands this path over in CE_FONT_FILE. Fixed sizes in the tests, such as the 80-pixel
// ellipsis box, suppose glyphs of about this font's widths.
constexpr char pinned_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Must stay wider than the longest sample line at the fixture's font size: the narrow clip test
// asserts that its text fits.
constexpr int width = 160;
constexpr int height = 40;
constexpr std::uint16_t white = 0xFFFF;
// DrawTextW accepts a format here only with both flags present; the refusal test passes each one
// alone and expects 0.
constexpr UINT one_line = DT_SINGLELINE | DT_NOPREFIX;

using Pixels = std::vector<std::uint16_t>;

// The caller owns the returned font and has to delete it. A negative height asks for a character
// height in pixels, a positive one would ask for the height of the whole cell.
HFONT create_font(LONG character_height) {
    LOGFONTW logical{};
    logical.lfHeight = character_height;
    logical.lfWeight = FW_NORMAL;
    const std::u16string_view face = u"Tahoma";
    // Copies six units without a terminator; the zeroed structure supplies it.
    std::copy(face.begin(), face.end(), logical.lfFaceName);
    return CreateFontIndirectW(&logical);
}

// The image with every pixel moved by (dx, dy), white where nothing moved in.
Pixels shifted(const Pixels& image, int dx, int dy) {
    Pixels out(image.size(), white);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Works backwards from the target pixel: with dx = 5, column 7 reads column 2, while
            // column 3 would read column -2 and therefore stays white.
            const int from_x = x - dx;
            const int from_y = y - dy;
            if (from_x >= 0 && from_x < width && from_y >= 0 && from_y < height) {
                out[y * width + x] = image[from_y * width + from_x];
            }
        }
    }
    return out;
}

std::ptrdiff_t count_not(const Pixels& pixels, std::uint16_t value) {
    return std::count_if(pixels.begin(), pixels.end(), [&](auto p) { return p != value; });
}

// A white 16-bit surface with a 14-pixel font selected, black text, transparent background.
class GdiText : public testing::Test {
protected:
    // A fatal assertion here skips the test body, but TearDown still runs, so both members start
    // out null.
    void SetUp() override {
        font = create_font(-14);
        ASSERT_NE(font, nullptr);
        surface = ce::DcSurface::create(width, height);
        ASSERT_NE(surface, nullptr);
        clear(white);
        SelectObject(dc(), font);
        SetBkMode(dc(), TRANSPARENT);
        SetTextColor(dc(), RGB(0, 0, 0));
    }
    void TearDown() override {
        // The surface's context has the font selected, and GDI does not allow a selected font to
        // be deleted, so the surface is released first.
        surface.reset();
        DeleteObject(font);
    }

    HDC dc() const { return surface->dc(); }

    void clear(std::uint16_t colour) {
        // Goes through row(y) for each line instead of filling one block, so nothing is assumed
        // about padding between rows.
        for (int y = 0; y < height; ++y) {
            std::fill(surface->row(y), surface->row(y) + width, colour);
        }
    }

    // Packs the rows without padding, which is what lets the tests address a pixel as y * width +
    // x.
    Pixels pixels() const {
        Pixels out;
        for (int y = 0; y < height; ++y) {
            out.insert(out.end(), surface->row(y), surface->row(y) + width);
        }
        return out;
    }

    // The text drawn on a cleared surface.
    Pixels drawn(std::u16string_view text, RECT rect, UINT format) {
        // Without the clear, draws would pile up and image comparisons would see earlier text. The
        // rectangle is a copy of the caller's, so DrawTextW can be given a writable pointer
        // without the caller's one changing.
        clear(white);
        DrawTextW(dc(), text.data(), static_cast<int>(text.size()), &rect, format);
        return pixels();
    }

    std::vector<int> extents(std::u16string_view text, SIZE* size = nullptr) {
        // The -1 makes an entry that the call leaves unwritten stand out, since no extent here is
        // negative. With a null fit pointer the maximum of 0 sets no limit, and every unit gets
        // its extent.
        std::vector<int> out(text.size(), -1);
        SIZE whole{};
        EXPECT_TRUE(GetTextExtentExPointW(dc(), text.data(), static_cast<int>(text.size()), 0,
                                          nullptr, out.data(), &whole));
        if (size != nullptr) {
            *size = whole;
        }
        return out;
    }

    // Asks for the total only, with neither fit nor unit extents. The result of the call is not
    // checked: if it fails without writing the size, the width reads as 0.
    int width_of(std::u16string_view text) {
        SIZE size{};
        GetTextExtentExPointW(dc(), text.data(), static_cast<int>(text.size()), 0, nullptr, nullptr,
                              &size);
        return size.cx;
    }

    int line_height() {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc(), &metrics);
        return metrics.tmHeight;
    }

    // As a member it is set before SetUp creates the font, and it outlives TearDown.
    test::ScopedEnv pin{"CE_FONT_FILE", pinned_font};
    HFONT font = nullptr;
    std::unique_ptr<ce::DcSurface> surface;
};

TEST_F(GdiText, ExtentsAreCumulativeOnePerUnit) {
    const std::u16string text = u"Hello, world";
    SIZE size{};
    const std::vector<int> widths = extents(text, &size);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Entry i covers units 0 to i, so it must equal the width of the first i + 1 units
        // measured alone. Entry 4 of this text, for instance, is the width of "Hello".
        EXPECT_EQ(widths[i], width_of(std::u16string_view(text).substr(0, i + 1))) << i;
        if (i > 0) {
            EXPECT_GT(widths[i], widths[i - 1]) << i;
        }
    }
    EXPECT_EQ(size.cx, widths.back());
    EXPECT_EQ(size.cy, line_height());
    // An empty text is a valid call with a length of 0, not an error.
    EXPECT_EQ(width_of(u""), 0);
}

TEST_F(GdiText, ASurrogatePairIsOneCharacterWhoseUnitsShareItsExtent) {
    const std::u16string text = u"a\U0001D5A0b";
    ASSERT_EQ(text.size(), 4u);
    // The units are a, high half, low half, b. If a were 8 pixels wide, the pair 9 and b 8, the
    // entries would be 8, 17, 17 and 25: both halves report the end of the pair.
    const std::vector<int> widths = extents(text);
    const int pair = width_of(u"\U0001D5A0");
    EXPECT_EQ(widths[0], width_of(u"a"));
    EXPECT_EQ(widths[1], widths[0] + pair);
    EXPECT_EQ(widths[2], widths[1]);
    EXPECT_EQ(widths[3], widths[2] + width_of(u"b"));
    // Measured unit by unit, the two halves would count as two replacement or missing glyphs.
    EXPECT_NE(pair, 2 * width_of(u"\uFFFD"));
    EXPECT_NE(pair, 2 * width_of(u"\U0010FFFD"));
    // An unpaired half is a replacement character.
    EXPECT_EQ(width_of(std::u16string(1, char16_t{0xD835})), width_of(u"\uFFFD"));
}

TEST_F(GdiText, FitCountsTheUnitsWithinTheMaximum) {
    const std::u16string text = u"ab\U0001D5A0c";
    const std::vector<int> widths = extents(text);
    struct Case {
        int max_extent;
        int fit;
    };
    // The limit is inclusive: exactly widths[1] fits two units, one pixel less fits one. The pair
    // fits whole or not at all, so the count goes from 2 to 4 and never gives 3. A maximum of 0 or
    // below fits nothing, and one beyond the text's width fits all five units.
    const Case cases[] = {
        {widths[1], 2}, {widths[1] - 1, 1},  {widths[2] - 1, 2}, {widths[2], 4}, {0, 0},
        {-1, 0},        {widths[4] + 100, 5}};
    for (const Case c : cases) {
        // Preset to a value no case expects, so that a count of 0 has to be written by the call.
        int fit = -1;
        SIZE size{};
        ASSERT_TRUE(GetTextExtentExPointW(dc(), text.data(), static_cast<int>(text.size()),
                                          c.max_extent, &fit, nullptr, &size));
        EXPECT_EQ(fit, c.fit) << c.max_extent;
        // The size always describes the whole text, however little of it fits the maximum.
        EXPECT_EQ(size.cx, widths.back());
    }
}

TEST_F(GdiText, DrawsOnlyInsideItsRectangle) {
    const std::u16string text = u"Hello wonderful world";
    // Has the same left and top as the small box below, so both draws place the glyphs on the same
    // pixels and differ only in where they are cut off.
    const Pixels whole = drawn(text, RECT{10, 5, width, height}, one_line);
    const RECT box{10, 5, 50, 15};
    const Pixels clipped = drawn(text, box, one_line);
    std::ptrdiff_t outside = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            EXPECT_EQ(clipped[i], inside ? whole[i] : white) << x << "," << y;
            // Counts the ink that the small box has to remove. If it were zero, the comparison
            // above would hold even for a draw that ignored its rectangle.
            outside += !inside && whole[i] != white;
        }
    }
    // The line did reach past the box on the right and below it.
    EXPECT_GT(outside, 0);
    EXPECT_GT(count_not(clipped, white), 0);
}

TEST_F(GdiText, AlignmentsPlaceTheLineAndTheResultTellsItsBottom) {
    const std::u16string text = u"Hg";
    const int text_width = width_of(text);
    const int line = line_height();
    const RECT rect{0, 0, width, height};
    const Pixels left_top = drawn(text, rect, one_line);
    // Guards the comparisons below: two blank images would be equal under any shift.
    ASSERT_GT(count_not(left_top, white), 0);
    struct Case {
        UINT format;
        int dx;
        int dy;
        int result;
    };
    // The result is the distance from the rectangle's top to the bottom of the line. With a text
    // 21 pixels wide and a line of 17, centring moves it by (160 - 21) / 2 = 69, vertical centring
    // by (40 - 17) / 2 = 11 with result 28, and bottom alignment by 23 with result 40.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, 0, 0, line},
        {DT_CENTER, (width - text_width) / 2, 0, line},
        {DT_RIGHT, width - text_width, 0, line},
        {DT_VCENTER, 0, (height - line) / 2, (height - line) / 2 + line},
        {DT_BOTTOM, 0, height - line, height},
        {DT_RIGHT | DT_BOTTOM, width - text_width, height - line, height},
    };
    for (const Case c : cases) {
        clear(white);
        RECT box = rect;
        // A length of -1 stands for text up to its terminator, which std::u16string provides after
        // its last unit.
        EXPECT_EQ(DrawTextW(dc(), text.data(), -1, &box, one_line | c.format), c.result)
            << c.format;
        EXPECT_EQ(pixels(), shifted(left_top, c.dx, c.dy)) << c.format;
    }
}

TEST_F(GdiText, EllipsisCutsAfterTheLastUnitThatLeavesRoomForThreeDots) {
    const std::u16string text = u"Hello wonderful world";
    const RECT rect{0, 0, 80, height};
    const std::vector<int> widths = extents(text);
    const int room = 80 - width_of(u"...");
    // Extents never decrease along the text, so the number of entries within the room is also the
    // length of the prefix to keep. With dots 12 pixels wide the room is 68, and of entries 60, 67
    // and 74 the first two count.
    const auto kept = static_cast<std::size_t>(
        std::count_if(widths.begin(), widths.end(), [&](int w) { return w <= room; }));
    // At least one unit must be kept and at least one dropped, otherwise the cut string would not
    // test a cut in the middle.
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, text.size());
    const std::u16string cut = text.substr(0, kept) + u"...";
    for (const UINT ellipsis : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS}) {
        for (const UINT align : {DT_LEFT, DT_RIGHT}) {
            // The expected image draws the string already cut, without the ellipsis flag. With
            // DT_RIGHT this also shows that the line is aligned by its shortened width. Both
            // ellipsis flags must give the same picture, even though the cut may fall inside a
            // word.
            EXPECT_EQ(drawn(text, rect, one_line | align | ellipsis),
                      drawn(cut, rect, one_line | align))
                << ellipsis << " " << align;
        }
        // A text that fits stays whole.
        EXPECT_EQ(drawn(u"Hello", rect, one_line | ellipsis), drawn(u"Hello", rect, one_line));
    }
}

TEST_F(GdiText, EllipsisNeverCutsASurrogatePairApart) {
    std::u16string text;
    for (int i = 0; i < 8; ++i) {
        text += u"\U0001D5A0";
    }
    const std::vector<int> widths = extents(text);
    // Room for three pairs and one pixel of the fourth.
    const int box = widths[5] + 1 + width_of(u"...");
    // With pairs 9 pixels wide and dots 12, widths[5] is 27 and the box 40. That leaves 28 for
    // text, the fourth pair would end at 36, and so six units are kept, with no half of the fourth
    // pair among them.
    const RECT rect{0, 0, box, height};
    EXPECT_EQ(drawn(text, rect, one_line | DT_END_ELLIPSIS),
              drawn(text.substr(0, 6) + u"...", rect, one_line));
}

TEST_F(GdiText, GlyphsAreBlendedTowardsTheTextColour) {
    // Red on black: only red rises, to full red inside the strokes.
    clear(0x0000);
    SetTextColor(dc(), RGB(255, 0, 0));
    RECT rect{0, 0, width, height};
    // Calls DrawTextW directly because drawn() would first clear the black background to white.
    DrawTextW(dc(), u"Hello", -1, &rect, one_line);
    const Pixels red = pixels();
    // In this 5-6-5 layout the low eleven bits hold green and blue, so a zero there means that
    // neither channel moved away from the black background.
    EXPECT_TRUE(std::all_of(red.begin(), red.end(), [](auto p) { return (p & 0x07FF) == 0; }));
    EXPECT_GT(std::count(red.begin(), red.end(), 0xF800), 0);
    // Values between black and full red prove that edges are blended and not just switched on or
    // off.
    EXPECT_GT(std::count_if(red.begin(), red.end(), [](auto p) { return p != 0 && p != 0xF800; }),
              0);

    // Black on white: full black inside, shades of grey at the edges.
    SetTextColor(dc(), RGB(0, 0, 0));
    const Pixels black = drawn(u"Hello", rect, one_line);
    EXPECT_GT(std::count(black.begin(), black.end(), 0x0000), 0);
    // Green has one bit more than red and blue, so a grey has g near 2 * r: 0x8410 splits into 16,
    // 32, 16 and differs by 0, while white gives 62 - 63 = -1. The tolerance of 2 leaves room for
    // rounding in the blend.
    EXPECT_TRUE(std::all_of(black.begin(), black.end(), [](std::uint16_t p) {
        const int r = p >> 11;
        const int g = (p >> 5) & 0x3F;
        const int b = p & 0x1F;
        return r == b && std::abs(2 * r - g) <= 2;
    }));
}

TEST_F(GdiText, NarrowClipsBlendEachPixelAsWideOnesDo) {
    // Over a background of varied pixels, the text drawn whole, then seen through surfaces from 1
    // to 40 pixels wide moved along it: each must show exactly its columns of the whole. Wide
    // clips blend by vectors, the narrowest pixel by pixel; every channel of the colour from none
    // to full must come out the same.
    const auto background = [](int x, int y) {
        // The unsigned factors keep the arithmetic free of signed overflow, and the mask cuts the
        // sum to 16 bits. The value depends on the position alone, so a narrow surface can repeat
        // any columns of the wide one.
        return static_cast<std::uint16_t>((x * 2053u + y * 40503u + 12345u) & 0xFFFF);
    };
    const std::u16string text = u"Hello wonderful world";
    for (const COLORREF colour :
         {RGB(200, 120, 40), RGB(255, 255, 255), RGB(0, 0, 0), RGB(7, 250, 133)}) {
        SCOPED_TRACE(colour);
        SetTextColor(dc(), colour);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                surface->row(y)[x] = background(x, y);
            }
        }
        RECT rect{0, 0, width, height};
        DrawTextW(dc(), text.data(), static_cast<int>(text.size()), &rect, one_line);
        const Pixels whole = pixels();
        const int text_width = width_of(text);
        // If the text ran past the wide surface, its cut-off columns could not serve as a
        // reference.
        ASSERT_LT(text_width, width);
        for (int narrow = 1; narrow <= 40; ++narrow) {
            auto part = ce::DcSurface::create(narrow, height);
            ASSERT_NE(part, nullptr);
            // Every new surface brings its own context, so font, background mode and colour have
            // to be set again.
            SelectObject(part->dc(), font);
            SetBkMode(part->dc(), TRANSPARENT);
            SetTextColor(part->dc(), colour);
            // Keeps the window of narrow columns within the text: with a text 130 pixels wide and
            // narrow = 40, shift goes from 0 to 90.
            for (int shift = 0; shift + narrow <= text_width; shift += 3) {
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < narrow; ++x) {
                        part->row(y)[x] = background(x + shift, y);
                    }
                }
                // Moving the rectangle left by shift puts column shift of the text on column 0 of
                // the part. Its size is unchanged, and its left edge goes negative, so the draw
                // has to start in the middle of the line.
                RECT moved{-shift, 0, width - shift, height};
                DrawTextW(part->dc(), text.data(), static_cast<int>(text.size()), &moved, one_line);
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < narrow; ++x) {
                        ASSERT_EQ(part->row(y)[x], whole[y * width + x + shift])
                            << "width " << narrow << " from " << shift << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(GdiText, OpaqueModeFillsTheTextCellFirst) {
    SetBkMode(dc(), OPAQUE);
    SetBkColor(dc(), RGB(0, 0, 255));
    const std::u16string text = u"Hi";
    // The filled cell is the measured width by the full line height, not just the area that the
    // glyphs' ink covers.
    const RECT cell{20, 10, 20 + width_of(text), 10 + line_height()};
    const Pixels opaque = drawn(text, RECT{20, 10, width, height}, one_line);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint16_t p = opaque[static_cast<std::size_t>(y) * width + x];
            // Masking with 0xFFE0 keeps red and green. White left over from the clear would give
            // 0xFFE0 and fail, while blue, 0x001F, gives 0.
            if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) {
                // Blue, black, or black blended over blue.
                EXPECT_EQ(p & 0xFFE0, 0) << x << "," << y;
            } else {
                EXPECT_EQ(p, white) << x << "," << y;
            }
        }
    }
    // Both pure colours must occur: untouched background as well as solid strokes.
    EXPECT_GT(std::count(opaque.begin(), opaque.end(), 0x001F), 0);
    EXPECT_GT(std::count(opaque.begin(), opaque.end(), 0x0000), 0);
}

TEST_F(GdiText, ABottomUpBitmapGetsTheSameRows) {
    // BI_BITFIELDS expects the three channel masks directly behind the header, so both sit in one
    // structure that is passed as a BITMAPINFO.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A positive height makes the bitmap bottom-up, with its last row first in memory.
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    HDC bottom_up = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(bottom_up, reinterpret_cast<const BITMAPINFO*>(&info),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = SelectObject(bottom_up, bitmap);
    SelectObject(bottom_up, font);
    SetBkMode(bottom_up, TRANSPARENT);
    const int stride = ce::surface_pitch(width);
    // Setting all bytes to 0xFF makes the bitmap white, padding included, to match what drawn()
    // starts from.
    std::memset(bits, 0xFF, static_cast<std::size_t>(stride) * height);
    RECT rect{3, 2, width, 30};
    DrawTextW(bottom_up, u"Hello", -1, &rect, one_line);

    const Pixels top_down = drawn(u"Hello", rect, one_line);
    for (int y = 0; y < height; ++y) {
        // Row y counted from the top lies at height - 1 - y in memory, so the top row starts at 39
        // * stride.
        const auto* row = reinterpret_cast<const std::uint16_t*>(static_cast<std::uint8_t*>(bits) +
                                                                 (height - 1 - y) * stride);
        EXPECT_TRUE(std::equal(row, row + width, top_down.begin() + y * width)) << y;
    }
    // The bitmap must be out of the context before it is deleted. Deleting the context also lets
    // go of the font, which TearDown deletes later.
    SelectObject(bottom_up, previous);
    DeleteDC(bottom_up);
    DeleteObject(bitmap);
}

TEST_F(GdiText, AGlyphsBlackBoxHoldsEveryPixelItsTextChanges) {
    // Each matrix entry is a fixed-point number with its fraction first, so {0, 1} is 1.0.
    constexpr MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc(), &metrics));
    // Overhangs on the left (j) and right (f), an accent above the ascent's usual reach, a unit
    // beyond Latin-1, and a lone surrogate, which draws as U+FFFD.
    for (const char16_t unit :
         {u'j', u'f', u'W', u'\u00C9', u'\u0416', static_cast<char16_t>(0xD800)}) {
        GLYPHMETRICS glyph{};
        ASSERT_EQ(GetGlyphOutlineW(dc(), unit, GGO_METRICS, &glyph, 0, nullptr, &identity), 0u);
        const std::u16string text(1, unit);
        const int pen = 40;
        const Pixels image = drawn(text, RECT{pen, 0, width, height}, one_line);
        // The bounds start at the opposite extremes, so the first inked pixel sets all four. Right
        // and bottom lie one past the last inked pixel, which makes right - left the width of the
        // ink.
        int left = width;
        int right = 0;
        int top = height;
        int bottom = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (image[y * width + x] != white) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        ASSERT_LT(left, right) << int(unit);
        // The glyph's origin is relative to the pen and the baseline, with y pointing up, and the
        // baseline lies tmAscent below the rectangle's top. With an ascent of 14 and an origin of
        // (1, 10) the box starts at (41, 4).
        const int box_left = pen + glyph.gmptGlyphOrigin.x;
        const int box_top = metrics.tmAscent - glyph.gmptGlyphOrigin.y;
        EXPECT_GE(left, box_left) << int(unit);
        EXPECT_LE(right, box_left + static_cast<int>(glyph.gmBlackBoxX)) << int(unit);
        EXPECT_GE(top, box_top) << int(unit);
        EXPECT_LE(bottom, box_top + static_cast<int>(glyph.gmBlackBoxY)) << int(unit);
        // Tight: the box is no larger than the glyph's own bitmap, whose edges hold ink.
        EXPECT_LE(static_cast<int>(glyph.gmBlackBoxX), right - left + 2) << int(unit);
        EXPECT_EQ(glyph.gmCellIncX, width_of(text)) << int(unit);
    }
    // A space has no ink, so its box is empty, but it still moves the pen on.
    GLYPHMETRICS space{};
    ASSERT_EQ(GetGlyphOutlineW(dc(), u' ', GGO_METRICS, &space, 0, nullptr, &identity), 0u);
    EXPECT_EQ(space.gmBlackBoxX, 0u);
    EXPECT_EQ(space.gmBlackBoxY, 0u);
    EXPECT_EQ(space.gmCellIncX, width_of(u" "));

    GLYPHMETRICS glyph{};
    constexpr MAT2 doubled{{0, 2}, {0, 0}, {0, 0}, {0, 2}};
    std::uint8_t buffer[64];
    // Each row departs from the accepted call in one respect: another format, a caller's buffer, a
    // scaling matrix, or no matrix. Only the missing matrix counts as an invalid parameter; the
    // others are unsupported.
    const struct {
        UINT format;
        DWORD size;
        void* buffer;
        const MAT2* matrix;
        DWORD error;
    } refused[] = {{1, 0, nullptr, &identity, ERROR_NOT_SUPPORTED},
                   {GGO_METRICS, sizeof buffer, buffer, &identity, ERROR_NOT_SUPPORTED},
                   {GGO_METRICS, 0, nullptr, &doubled, ERROR_NOT_SUPPORTED},
                   {GGO_METRICS, 0, nullptr, nullptr, ERROR_INVALID_PARAMETER}};
    for (const auto& c : refused) {
        SetLastError(0);
        EXPECT_EQ(GetGlyphOutlineW(dc(), u'a', c.format, &glyph, c.size, c.buffer, c.matrix),
                  GDI_ERROR);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(GetGlyphOutlineW(dc(), u'a', GGO_METRICS, nullptr, 0, nullptr, &identity), GDI_ERROR);
    SetLastError(0);
    // A font handle is a live handle of the wrong kind, which must be told apart from a device
    // context.
    EXPECT_EQ(GetGlyphOutlineW(reinterpret_cast<HDC>(font), u'a', GGO_METRICS, &glyph, 0, nullptr,
                               &identity),
              GDI_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(GdiText, FormatsBeyondOneLineAndBadArgumentsAreRefused) {
    RECT rect{0, 0, width, height};
    for (const UINT format :
         {DT_NOPREFIX, DT_SINGLELINE, one_line | 0x10u, one_line | 0x100u, one_line | 0x400u}) {
        // Resets the code so that one left by the previous format cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(DrawTextW(dc(), u"Hello", -1, &rect, format), 0) << format;
        EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED) << format;
    }
    // The surface is still white from SetUp, so refused formats must be turned away before
    // anything is drawn.
    EXPECT_EQ(count_not(pixels(), white), 0);

    SetLastError(0);
    EXPECT_EQ(DrawTextW(dc(), u"Hello", -1, nullptr, one_line), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Only -1 has a special meaning as a length; other negative lengths are errors.
    EXPECT_EQ(DrawTextW(dc(), u"Hello", -2, &rect, one_line), 0);
    SetLastError(0);
    EXPECT_EQ(DrawTextW(reinterpret_cast<HDC>(font), u"Hello", -1, &rect, one_line), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    SIZE size{};
    // Unlike DrawTextW, the measuring call does not take -1 for a terminated text.
    EXPECT_FALSE(GetTextExtentExPointW(dc(), u"Hello", -1, 0, nullptr, nullptr, &size));
    EXPECT_FALSE(GetTextExtentExPointW(dc(), u"Hello", 5, 0, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetTextExtentExPointW(dc(), nullptr, 5, 0, nullptr, nullptr, &size));
    EXPECT_FALSE(GetTextMetricsW(dc(), nullptr));
    TEXTMETRICW metrics{};
    EXPECT_FALSE(GetTextMetricsW(reinterpret_cast<HDC>(font), &metrics));
}

} // namespace
