/*
 * Checks the pixel height worked out for a font request, then the FontRep that turns a
 * FontDescription into a platform font. The fixture gives each test a scratch device, a pinned
 * font file and a registry value set before the body runs. The tests hold a FontRep against what
 * the platform reports for its handle, the count of GDI objects and the log text.
 */
#include "skin_ui/text/font_rep.h"

#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_text.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>

namespace {

constexpr char pinned_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontRequestHeight, SmallSizesTakeTheTableLargerOnesTheFormula) {
    struct Case {
        std::int32_t size;
        std::int32_t scale;
        std::int32_t height;
    };
    // Size times scale is taken by 4/3 and cut towards zero: 5 x 4 is 20, then 26.67, so -26. The
    // products 4, 7 and 10 come out one taller than that (-6, -10, -14), which shows the table at
    // work. At scale 1, 768 is the first size to reach -1024.
    const Case cases[] = {
        {12, 2, -32},
        {10, 1, -14},
        {4, 1, -6},
        {20, 1, -26},
        {19, 1, -25},
        {1, 1, -1},
        {5, 4, -26},
        {0, 1, 0},
        {9, 2, -24},
        {7, 1, -10},
        // Negative and huge sizes are held at the ends of the range.
        {-5, 1, 0},
        {INT_MIN, 4, 0},
        {768, 1, -1024},
        {1000, 1, -1024},
        {INT_MAX, 4, -1024},
    };
    for (const Case c : cases) {
        EXPECT_EQ(font_request_height(c.size, c.scale), c.height) << c.size << " x " << c.scale;
    }
}

class FontRepTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
    }

    // Callers assert that rep.font() is not null first, since EXPECT_NE records a failure without
    // returning. The reference points into the font object, so it is for use while the rep lives.
    static const LOGFONTW& logical(const FontRep& rep) {
        auto font = ce::lookup_gdi_object_as<ce::Font>(rep.font());
        EXPECT_NE(font, nullptr);
        return font->logical();
    }

    std::string log() const { return test::log_text(device, "skin_ui_tests"); }

    test::ScratchDevice device;
    test::ScopedEnv pin{"CE_FONT_FILE", pinned_font};
};

TEST_F(FontRepTest, AsksThePlatformForTheDescribedFontAndKeepsItsMetrics) {
    FontDescription description(u"Tahoma", 10, 1);
    description.bold = 1;
    description.underline = 1;
    const FontRep rep(description);
    ASSERT_NE(rep.font(), nullptr);
    const LOGFONTW& font = logical(rep);
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.lfQuality, CLEARTYPE_QUALITY);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Tahoma");

    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, rep.font());
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    DeleteDC(dc);
    EXPECT_EQ(rep.height(), metrics.tmHeight);
    EXPECT_EQ(rep.descent(), metrics.tmDescent);
    EXPECT_EQ(rep.internal_leading(), metrics.tmInternalLeading);
    // A negative lfHeight asks for the character height without internal leading, so the whole
    // cell is taller than the 14 requested.
    EXPECT_GT(rep.height(), 14);

    EXPECT_TRUE(std::regex_match(
        log(), std::regex("Creating font: \\{Tahoma\\} elapsed=[0-9]+\\.[0-9]{6}\n")))
        << log();
}

TEST_F(FontRepTest, AFaceIsCutToThirtyOneUnits) {
    const std::u16string face = u"Abcdefghij Klmnopqrst Uvwxyzabcd Efghijklm";
    ASSERT_EQ(face.size(), 42u);
    const FontRep rep(FontDescription(face, 12, 1));
    ASSERT_NE(rep.font(), nullptr);
    // lfFaceName has 32 units including the terminating null, so 31 of the 42 remain, ending in
    // "Uvwxyzabc".
    EXPECT_EQ(std::u16string(logical(rep).lfFaceName), face.substr(0, 31));
}

TEST_F(FontRepTest, SizeZeroMakesNoPlatformFont) {
    const std::size_t before = ce::gdi_object_count();
    const FontRep rep(FontDescription(u"Empty", 0, 1));
    EXPECT_EQ(rep.font(), nullptr);
    EXPECT_EQ(rep.height() + rep.descent() + rep.internal_leading(), 0);
    EXPECT_EQ(ce::gdi_object_count(), before);
    EXPECT_EQ(log(), "");
}

TEST_F(FontRepTest, AFontThatCannotBeMadeIsLoggedAndKeptWithZeroMetrics) {
    // Replaces the fixture's pinned file, so it has to be in force before the rep is constructed.
    test::ScopedEnv missing("CE_FONT_FILE", "/nonexistent/font.ttf");
    const FontRep rep(FontDescription(u"Tahoma", 10, 1));
    EXPECT_EQ(rep.font(), nullptr);
    EXPECT_EQ(rep.height() + rep.descent() + rep.internal_leading(), 0);
    // The error comes first: the line with the elapsed time follows the attempt, even a failed
    // one.
    EXPECT_TRUE(std::regex_match(
        log(), std::regex("ERROR: FontRep::FontRep\\(\\) Failed to create font\n"
                          "Creating font: \\{Tahoma\\} elapsed=[0-9]+\\.[0-9]{6}\n")))
        << log();
}

TEST_F(FontRepTest, DestructionDeletesThePlatformFont) {
    const std::size_t before = ce::gdi_object_count();
    {
        const FontRep rep(FontDescription(u"Tahoma", 10, 1));
        EXPECT_EQ(ce::gdi_object_count(), before + 1);
    }
    EXPECT_EQ(ce::gdi_object_count(), before);
}

} // namespace
