/*
 * Checks text drawn through FontRef against what the platform's own DrawTextW makes of the same
 * font, box and colour. Both sides start from one pixel pattern; expected() draws on a surface of
 * its own and adds drawn_mark to each pixel that changed, and the tests compare that with the
 * whole view. Further tests follow the life of the platform font behind the references, and the
 * text surface that drawings share. A view keeps its pixels between drawings, so it is refilled
 * before each comparison.
 */
#include "skin_ui/text/font_ref.h"

#include "ce/display/dc_surface.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_text.h"
#include "skin_ui/raster/clip_scope.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/text/text_surface.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr char pinned_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Small enough for some boxes to run over its edge: one at {60, 15} of size {100, 24} ends at
// {160, 39}.
constexpr Point view_size{120, 30};

using Pixels = std::vector<std::uint16_t>;

// Takes width pixels of each row, so padding at the row ends stays out of the comparison.
Pixels pixels_of(const ce::Surface& surface) {
    Pixels out;
    for (int y = 0; y < surface.height(); ++y) {
        out.insert(out.end(), surface.row(y), surface.row(y) + surface.width());
    }
    return out;
}

// The reverse of pixels_of: the pixels must come row by row, at least width times height of them,
// as nothing is checked here.
void fill(ce::Surface& surface, const Pixels& pixels) {
    for (int y = 0; y < surface.height(); ++y) {
        std::copy_n(pixels.begin() + y * surface.width(), surface.width(), surface.row(y));
    }
}

// A pattern of every kind of pixel, some with the drawn mark already.
Pixels pattern() {
    // The multiplier is odd, so the 3600 values all differ modulo 65536: pixel 0 is 40503, pixel 1
    // is 42556. A pixel copied to a wrong place therefore shows.
    Pixels out(static_cast<std::size_t>(view_size.x) * view_size.y);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint16_t>((i * 2053u + 40503u) & 0xFFFF);
    }
    return out;
}

class FontRefTest : public testing::Test {
protected:
    // What the platform draws for the text in the box over the pattern, with every pixel it
    // changed marked.
    Pixels expected(const FontRef& font, std::u16string_view text, Point position, Point size,
                    COLORREF colour, UINT format) {
        auto reference = ce::DcSurface::create(view_size.x, view_size.y);
        fill(*reference, pattern());
        // The empty font has a null handle; the new context then keeps its default font, which is
        // what that font is expected to draw in.
        SelectObject(reference->dc(), font->font());
        SetTextColor(reference->dc(), colour);
        // Without this the platform would also paint the background behind the glyphs, and those
        // pixels would count as changed.
        SetBkMode(reference->dc(), TRANSPARENT);
        // A RECT holds edges, not a size: {4, 3} with {100, 24} ends at 104 and 27. The sums must
        // fit an int, so boxes at the ends of the range cannot be passed here.
        RECT rect{position.x, position.y, position.x + size.x, position.y + size.y};
        DrawTextW(reference->dc(), text.data(), static_cast<int>(text.size()), &rect,
                  DT_SINGLELINE | DT_NOPREFIX | format);
        Pixels out = pixels_of(*reference);
        const Pixels before = pattern();
        for (std::size_t i = 0; i < out.size(); ++i) {
            // A pixel drawn in the value it already had stays unmarked. One that changed gets the
            // mark whether or not its new colour holds that bit.
            if (out[i] != before[i]) {
                out[i] |= drawn_mark;
            }
        }
        return out;
    }

    // Declared first: the variable must be set before the font below is made, and it stays set
    // until font and view are gone.
    test::ScopedEnv pin{"CE_FONT_FILE", pinned_font};
    FontRef font = make_font(FontDescription(u"Tahoma", 10, 1));
    RenderSurface view{view_size};
};

TEST_F(FontRefTest, DefaultIsTheSharedEmptyFont) {
    // Called before the count is taken, so that a reference kept from its first use is already
    // part of it.
    default_node_font();
    const LONG held = empty_font().use_count();
    {
        const FontRef a;
        const FontRef b;
        EXPECT_TRUE(a == empty_font());
        EXPECT_TRUE(b == default_node_font());
        // Default construction shares the one empty font: a and b add two references and no new
        // font.
        EXPECT_EQ(empty_font().use_count(), held + 2);
        EXPECT_EQ(a->font(), nullptr);
        EXPECT_EQ(a->description().face, u"Empty");
        EXPECT_EQ(a->description().size, 0);
        EXPECT_EQ(a->description().scale, 1);
    }
    EXPECT_EQ(empty_font().use_count(), held);
}

TEST_F(FontRefTest, TheLastReferenceDeletesThePlatformFont) {
    const std::size_t before = ce::gdi_object_count();
    {
        FontRef first = make_font(FontDescription(u"Tahoma", 12, 2));
        const HFONT handle = first->font();
        EXPECT_EQ(ce::gdi_object_count(), before + 1);
        const FontRef second = first;
        // Drops one of two references. The platform font must outlive this and go when second
        // leaves the block.
        first = FontRef();
        EXPECT_EQ(ce::gdi_object_count(), before + 1);
        EXPECT_EQ(second->font(), handle);
    }
    EXPECT_EQ(ce::gdi_object_count(), before);
}

TEST_F(FontRefTest, TextExtentGivesTheWidthTheLineHeightAndOneExtentPerUnit) {
    // The last letter lies beyond 16 bits and takes two units, so the text has six units and six
    // extents.
    const std::u16string text = u"Hi \U0001D5A0!";
    std::vector<std::int32_t> extents;
    // The 10 cuts nothing off: all six extents come back, and the call with -1 below gives the
    // same size.
    const Point extent = font.text_extent(text, 10, &extents);
    ASSERT_EQ(extents.size(), text.size());
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font->font());
    std::vector<int> platform(text.size());
    SIZE size{};
    GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr,
                          platform.data(), &size);
    DeleteDC(dc);
    EXPECT_EQ(extents, std::vector<std::int32_t>(platform.begin(), platform.end()));
    EXPECT_EQ(extent, (Point{size.cx, font->height()}));
    EXPECT_EQ(font.text_extent(text, -1, nullptr), extent);

    // An empty text leaves the extents alone.
    std::vector<std::int32_t> kept{7};
    EXPECT_EQ(font.text_extent(u"", -1, &kept), (Point{0, font->height()}));
    EXPECT_EQ(kept, std::vector<std::int32_t>{7});

    // The empty font measures with the context's current face and has no height.
    const Point empty = FontRef().text_extent(u"Hi", -1, nullptr);
    EXPECT_GT(empty.x, 0);
    EXPECT_EQ(empty.y, 0);
}

TEST_F(FontRefTest, DrawnTextComesBackWithEveryChangedPixelMarked) {
    struct Case {
        int horizontal;
        int vertical;
        bool ellipsis;
        UINT format;
        Point position;
        Point size;
    };
    const Case cases[] = {
        {0, 0, false, DT_LEFT | DT_TOP, {4, 3}, {100, 24}},
        {1, 1, false, DT_CENTER | DT_VCENTER, {4, 3}, {100, 24}},
        {2, 2, false, DT_RIGHT | DT_BOTTOM, {4, 3}, {100, 24}},
        {0, 1, true, DT_VCENTER | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS, {4, 3}, {70, 24}},
        // Boxes reaching past the surface on every side.
        {0, 0, false, DT_LEFT | DT_TOP, {-5, -4}, {100, 24}},
        {2, 2, false, DT_RIGHT | DT_BOTTOM, {60, 15}, {100, 24}},
    };
    const std::u16string text = u"Hello wonderful world";
    for (const Case& c : cases) {
        // Marks of the previous case would otherwise stay in the view and spoil the comparison.
        fill(*view.surface(), pattern());
        // 0, 1 and 2 stand for left, centre and right, and for top, centre and bottom; the format
        // in each case says the same in the platform's flags.
        font.draw_text(view, 255, 255, 255, text, c.position, c.size, c.horizontal, c.vertical,
                       c.ellipsis);
        const Pixels want = expected(font, text, c.position, c.size, RGB(255, 255, 255), c.format);
        EXPECT_EQ(pixels_of(*view.surface()), want) << c.position.x << " " << c.horizontal;
        // Two untouched patterns would also be equal, so this makes sure that the case draws
        // something.
        EXPECT_NE(want, pattern());
    }
}

TEST_F(FontRefTest, TextReachingPastItsCellDrawsAsThePlatformDrawsIt) {
    // Fonts whose glyphs overhang their cells in other ways: slanted, emboldened, large.
    FontDescription italic(u"Tahoma", 10, 1);
    italic.italic = 1;
    FontDescription bold(u"Tahoma", 10, 1);
    bold.bold = 1;
    FontDescription underlined(u"Tahoma", 10, 1);
    underlined.underline = 1;
    const FontRef fonts[] = {font, make_font(italic), make_font(bold), make_font(underlined),
                             make_font(FontDescription(u"Tahoma", 20, 1))};
    struct Case {
        std::u16string_view text;
        Point position;
        Point size;
    };
    const Case cases[] = {
        // Hooks and tails beyond the pen at both ends, an accent above the capitals.
        {u"jiffy \u00C9f", {4, 3}, {100, 24}},
        // Beyond Latin-1, and a surrogate pair.
        {u"\u0416\u0436 \U0001D5A0j", {4, 3}, {100, 24}},
        // Wider and higher than its box, and a box reaching past the surface.
        {u"jWWWWWWWWWWWWWWWWWWWWf", {-7, 2}, {90, 9}},
        // Nothing to draw.
        {u"   ", {4, 3}, {100, 24}},
    };
    for (const FontRef& drawing : fonts) {
        for (const Case& c : cases) {
            // One number serves both directions, giving top left, centre and bottom right: with
            // five fonts and four texts, 60 drawings.
            for (int alignment = 0; alignment < 3; ++alignment) {
                fill(*view.surface(), pattern());
                drawing.draw_text(view, 255, 255, 255, c.text, c.position, c.size, alignment,
                                  alignment, false);
                const UINT formats[] = {DT_LEFT | DT_TOP, DT_CENTER | DT_VCENTER,
                                        DT_RIGHT | DT_BOTTOM};
                EXPECT_EQ(pixels_of(*view.surface()),
                          expected(drawing, c.text, c.position, c.size, RGB(255, 255, 255),
                                   formats[alignment]))
                    << drawing->description().size << " " << c.position.x << " " << alignment;
            }
        }
    }
}

TEST_F(FontRefTest, AFontWithoutAPlatformFontDrawsInTheSystemFontWhateverWasDrawnBefore) {
    const std::u16string text = u"Hello wonderful world";
    FontRef large = make_font(FontDescription(u"Tahoma", 20, 1));
    const Pixels want = expected(empty_font(), text, {0, 0}, view_size, RGB(0, 0, 0), DT_LEFT);
    // Each pass first draws in a font of another size or face, so one left selected would show in
    // the second drawing.
    for (FontRef* before : {&large, &font}) {
        fill(*view.surface(), pattern());
        before->draw_text(view, 0, 0, 0, text, {0, 0}, view_size, 0, 0, false);
        // Removes the first drawing, so that just the empty font's text is compared.
        fill(*view.surface(), pattern());
        empty_font().draw_text(view, 0, 0, 0, text, {0, 0}, view_size, 0, 0, false);
        EXPECT_EQ(pixels_of(*view.surface()), want);
    }
    // Measured in the same font it is drawn in.
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE system{};
    // The context is new and no font was selected, so this measures in the system font.
    GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), -1, nullptr, nullptr,
                          &system);
    DeleteDC(dc);
    EXPECT_EQ(empty_font().text_extent(text, -1, nullptr).x, system.cx);
}

TEST_F(FontRefTest, AFontThatDrewGoesWithItsLastReference) {
    // A weak pointer sees the platform font without keeping it alive.
    std::weak_ptr<ce::GdiObject> alive;
    {
        const FontRef drawn = make_font(FontDescription(u"Tahoma", 17, 1));
        alive = ce::lookup_gdi_object(drawn->font());
        ASSERT_FALSE(alive.expired());
        // Drawing and measuring each select the font into a context, so both are done before the
        // reference goes.
        drawn.draw_text(view, 0, 0, 0, u"Hello", {0, 0}, view_size, 0, 0, false);
        drawn.text_extent(u"Hello", -1, nullptr);
    }
    // Neither the shared text surface nor the screen's context keeps it selected.
    EXPECT_TRUE(alive.expired());
}

TEST_F(FontRefTest, BoxesAtTheEndsOfTheIntRangeDrawNothing) {
    // Each box lies wholly outside the view; computing where would overflow in 32 bits.
    const Point boxes[][2] = {{{INT_MIN, 0}, {100, 20}},
                              {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
                              {{0, INT_MIN}, {100, 20}},
                              {{INT_MAX - 5, 0}, {100, 20}},
                              {{0, INT_MAX}, {100, INT_MAX}}};
    // The second box ends at INT_MIN + INT_MAX = -1, just before the view. The fourth would end at
    // INT_MAX + 95, which wraps to a negative number in 32 bits.
    for (const auto& [position, size] : boxes) {
        fill(*view.surface(), pattern());
        font.draw_text(view, 0, 0, 0, u"Hello", position, size, 0, 0, false);
        EXPECT_EQ(pixels_of(*view.surface()), pattern()) << position.x << "," << position.y;
    }
}

TEST_F(FontRefTest, TheViewsRectangleClipsWhatComesBack) {
    fill(*view.surface(), pattern());
    {
        // Clips to x 20 to 49 and y 5 to 14, the same range as inside below. The block ends the
        // clip before the view is read.
        ClipScope clip(view, {20, 5}, {30, 10});
        font.draw_text(view, 0, 0, 0, u"Hello wonderful world", {0, 0}, view_size, 0, 0, false);
    }
    // The expected text is laid out in the full box: clipping cuts the result and must not move or
    // shorten the text.
    const Pixels want =
        expected(font, u"Hello wonderful world", {0, 0}, view_size, RGB(0, 0, 0), DT_LEFT);
    const Pixels got = pixels_of(*view.surface());
    const Pixels before = pattern();
    for (int y = 0; y < view_size.y; ++y) {
        for (int x = 0; x < view_size.x; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * view_size.x + x;
            const bool inside = x >= 20 && x < 50 && y >= 5 && y < 15;
            EXPECT_EQ(got[i], inside ? want[i] : before[i]) << x << "," << y;
        }
    }
}

TEST_F(FontRefTest, TextInTheBackgroundColourMarksNothing) {
    const std::uint16_t grey = rgb565(128, 128, 128);
    // If the grey held the mark already, a wrongly marked pixel would look unchanged and the test
    // could not fail.
    ASSERT_EQ(grey & drawn_mark, 0);
    fill(*view.surface(), Pixels(pattern().size(), grey));
    // The glyphs have the colour of what lies beneath, so no pixel changes and none may be marked.
    font.draw_text(view, 128, 128, 128, u"Hello", {0, 0}, view_size, 0, 0, false);
    EXPECT_EQ(pixels_of(*view.surface()), Pixels(pattern().size(), grey));
}

TEST_F(FontRefTest, AnEmptyTextLeavesTheTextSurfaceAlone) {
    // Gives the shared surface a size and content to compare with afterwards.
    font.draw_text(view, 0, 0, 0, u"Hello", {0, 0}, {50, 20}, 0, 0, false);
    // Asking for a size of zero returns the surface as it stands, which lets the test look at it
    // without making it grow.
    ce::DcSurface* shared = text_surface({0, 0});
    ASSERT_NE(shared, nullptr);
    const int shared_width = shared->width();
    const Pixels held = pixels_of(*shared);
    fill(*view.surface(), pattern());
    // The box is far larger than the one drawn before, so preparing the shared surface for it
    // would show in its width or pixels.
    font.draw_text(view, 0, 0, 0, u"", {0, 0}, {500, 300}, 0, 0, false);
    EXPECT_EQ(text_surface({0, 0}), shared);
    EXPECT_EQ(shared->width(), shared_width);
    EXPECT_EQ(pixels_of(*shared), held);
    EXPECT_EQ(pixels_of(*view.surface()), pattern());

    // A view without a surface draws nothing.
    font.draw_text(SurfaceView(), 0, 0, 0, u"Hello", {0, 0}, {50, 20}, 0, 0, false);
}

} // namespace
