/*
 * Hands PictureLoads a list of picture files and checks that take gives each index its own picture
 * once, whichever of two threads read it. The files are written first, with pixels equal to their
 * index, so a mix-up shows as a wrong pixel. The last test lets loads end with pictures still
 * untaken.
 */
#include "skin_ui/skin/picture_loads.h"

#include "ce/display/surface.h"
#include "skin_ui/picture/bitmap.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int file_count = 40;

// Files "\Temp\p<i>" whose pixels are all i; every seventh is missing.
std::vector<std::u16string> lay_out_files(const test::ScratchDevice& device) {
    std::vector<std::u16string> files;
    for (int i = 0; i < file_count; ++i) {
        const std::string name = "p" + std::to_string(i);
        // Leaves out 3, 10, 17, 24, 31 and 38. Their names still join the list, so index and file
        // number stay equal.
        if (i % 7 != 3) {
            test::write_bmp(device.host("Temp/" + name + ".bmp"), 3, 2,
                            static_cast<std::uint16_t>(i));
        }
        files.push_back(u"\\Temp\\" + std::u16string(name.begin(), name.end()));
    }
    return files;
}

TEST(PictureLoads, EveryFileComesOnceWithItsOwnPixelsWhicheverThreadReadsIt) {
    test::ScratchDevice device;
    const std::vector<std::u16string> files = lay_out_files(device);
    // Several rounds, so that the two threads meet at different files.
    for (int round = 0; round < 20; ++round) {
        PictureLoads loads(files);
        for (int i = 0; i < file_count; ++i) {
            std::optional<Picture> picture = loads.take(static_cast<std::size_t>(i));
            if (i % 7 == 3) {
                EXPECT_FALSE(picture.has_value()) << i;
                continue;
            }
            ASSERT_TRUE(picture.has_value()) << i;
            ASSERT_EQ(picture->bitmap->size(), (Point{3, 2})) << i;
            // The last pixel of the 3 by 2 picture, so the second row must have been read too.
            EXPECT_EQ(picture->bitmap->surface()->row(1)[2], i) << i;
            EXPECT_EQ(picture->bitmap->name(), files[static_cast<std::size_t>(i)]);
        }
        EXPECT_FALSE(loads.take(0).has_value()) << "taken twice";
        // Index 40 is one past the end and answers like a missing file.
        EXPECT_FALSE(loads.take(file_count).has_value());
    }
}

TEST(PictureLoads, EndsWhenOnlySomeFilesWereTakenOrNoneWere) {
    test::ScratchDevice device;
    const std::vector<std::u16string> files = lay_out_files(device);
    {
        // The scope closes with 39 files untaken, so the destructor has to finish with the rest
        // unread or unclaimed.
        PictureLoads loads(files);
        ASSERT_TRUE(loads.take(0).has_value());
    }
    { PictureLoads untouched(files); }
    // Index 0 of this list is files[1], hence the pixel value 1.
    PictureLoads one({files[1]});
    std::optional<Picture> picture = one.take(0);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->bitmap->surface()->row(0)[0], 1);
}

} // namespace
