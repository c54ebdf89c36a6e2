/*
 * Writes small pictures as PNG files into a temporary folder made for each test and reads them
 * back, checking that the result is RGBA whether three or four channels were written, and that
 * failures are reported.
 */
#include "ce/gdi/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PngFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "png-file-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds
        // the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(PngFile, RgbaComesBackAsWrittenAndAsArgbWords) {
    // 2 x 1: translucent orange, then opaque blue.
    const std::vector<std::uint8_t> rgba = {0xFF, 0x80, 0x10, 0x40, 0x00, 0x00, 0xFF, 0xFF};
    ASSERT_TRUE(ce::write_png_file(folder / "a.png", 2, 1, 4, rgba.data()));
    auto image = ce::read_png_file(folder / "a.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->rgba, rgba);
    // The bytes FF 80 10 40 become 0x40FF8010: alpha moves from the last byte to the top of the
    // word.
    EXPECT_EQ(ce::argb_pixels(*image), (std::vector<std::uint32_t>{0x40FF8010, 0xFF0000FF}));
}

TEST_F(PngFile, RgbIsReadAsOpaqueRgba) {
    const std::vector<std::uint8_t> rgb = {0x12, 0x34, 0x56};
    ASSERT_TRUE(ce::write_png_file(folder / "b.png", 1, 1, 3, rgb.data()));
    auto image = ce::read_png_file(folder / "b.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0xFF}));
}

TEST_F(PngFile, UnreadableFilesGiveNothingAndAReason) {
    std::ofstream(folder / "text.png") << "not an image";
    // One file exists but is no PNG, the other does not exist; both must leave a reason.
    for (const fs::path& file : {folder / "text.png", folder / "missing.png"}) {
        std::string reason;
        EXPECT_FALSE(ce::read_png_file(file, &reason)) << file;
        EXPECT_FALSE(reason.empty()) << file;
    }
    // The writer does not create missing folders on the way to the file.
    EXPECT_FALSE(ce::write_png_file(folder / "no" / "such" / "c.png", 1, 1, 3,
                                    std::vector<std::uint8_t>(3).data()));
}

} // namespace
