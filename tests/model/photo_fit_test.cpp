// Where a contact's picture lands in its box: kept and centred when smaller, scaled to the box's
// height and centred across when wide, scaled to its width and top-aligned when tall; nothing for
// sizes that cannot give a picture.
#include "model/photo_fit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct FitCase {
    const char* what;
    std::int64_t image_width, image_height;
    int box_width, box_height;
    std::optional<PhotoFit> expected;
};

TEST(PhotoFit, PlacesThePictureInTheBox) {
    const FitCase cases[] = {
        {"smaller on both sides", 20, 10, 40, 40, PhotoFit{20, 10, 10, 15}},
        {"odd margins round down", 21, 11, 40, 40, PhotoFit{21, 11, 9, 14}},
        {"wide", 200, 100, 40, 40, PhotoFit{80, 40, -20, 0}},
        {"tall", 100, 200, 40, 40, PhotoFit{40, 80, 0, 0}},
        {"square and as large as the box", 40, 40, 40, 40, PhotoFit{40, 40, 0, 0}},
        {"narrower than the box, taller", 20, 100, 40, 40, PhotoFit{40, 200, 0, 0}},
        {"lower than the box, wider", 100, 30, 40, 40, PhotoFit{133, 40, -46, 0}},
        // Scaled to the box's height but narrower than it: the sides stay uncovered.
        {"narrower than a wide box", 80, 50, 100, 40, PhotoFit{64, 40, 18, 0}},
        // Scaled to the box's width but shorter than it: the bottom stays uncovered.
        {"shorter than a tall box", 50, 100, 40, 100, PhotoFit{40, 80, 0, 0}},
        {"one pixel wide", 1, 10000, 40, 40, PhotoFit{40, 400000, 0, 0}},
        {"one pixel high", 10000, 1, 40, 40, PhotoFit{400000, 40, -199980, 0}},
        {"picture without width", 0, 10, 40, 40, std::nullopt},
        {"picture without height", 10, 0, 40, 40, std::nullopt},
        {"box without width", 100, 20, 0, 40, std::nullopt},
        {"box without height", 20, 100, 40, 0, std::nullopt},
        {"no box", 20, 10, 0, 0, std::nullopt},
        {"negative box", 20, 10, -40, 40, std::nullopt},
        {"thumbnail beyond every surface", 1, 4000000000, 40, 40, std::nullopt},
        {"thumbnail beyond every surface across", 4000000000, 1, 40, 40, std::nullopt},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fit_photo(c.image_width, c.image_height, c.box_width, c.box_height), c.expected)
            << c.what;
    }
}

} // namespace
