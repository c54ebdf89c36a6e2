/*
 * Checks which file find_font_file picks for a face. While CE_FONT_FILE is set, its path is
 * returned for every face tried and marked as pinned. With the variable unset, fontconfig decides,
 * and DejaVu Sans in the matching style serves unknown names, so the second test needs the DejaVu
 * fonts on the host.
 */
#include "ce/gdi/font_lookup.h"

#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string file_name(const ce::FontFile& file) {
    // The folder is dropped because it can differ between hosts.
    return std::filesystem::path(file.path).filename().string();
}

TEST(FontLookup, ThePinnedFileServesEveryFace) {
    test::ScopedEnv pin("CE_FONT_FILE", "/tmp/pinned.ttf");
    // Nothing here creates the pinned file: the lookup hands the path on without needing a font
    // behind it.
    for (const auto* face : {u"Tahoma", u"DejaVu Serif", u""}) {
        const ce::FontFile file = ce::find_font_file(face, true, true);
        EXPECT_EQ(file.path, "/tmp/pinned.ttf");
        EXPECT_TRUE(file.pinned);
    }
}

TEST(FontLookup, FacesResolveThroughFontconfigAndDejaVuSansStandsInForUnknownOnes) {
    test::ScopedEnv unpinned("CE_FONT_FILE", std::nullopt);
    struct Case {
        const char16_t* face;
        bool bold;
        bool italic;
        const char* file;
    };
    const Case cases[] = {
        {u"DejaVu Serif", false, false, "DejaVuSerif.ttf"},
        {u"DejaVu Serif", true, false, "DejaVuSerif-Bold.ttf"},
        {u"No Such Face Anywhere", false, false, "DejaVuSans.ttf"},
        {u"No Such Face Anywhere", true, false, "DejaVuSans-Bold.ttf"},
        {u"No Such Face Anywhere", false, true, "DejaVuSans-Oblique.ttf"},
        {u"", false, false, "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        const ce::FontFile file = ce::find_font_file(c.face, c.bold, c.italic);
        EXPECT_EQ(file_name(file), c.file) << file.path;
        EXPECT_FALSE(file.pinned);
    }
}

} // namespace
