#include "ce/gdi/font_face.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const ce::FontFile pinned{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, true};
constexpr std::u16string_view sample = u"Sphinx of black quartz, judge my vow";

struct Drawn {
    int width = 0;
    std::vector<int> extents;
    std::vector<std::uint16_t> pixels;

    friend bool operator==(const Drawn&, const Drawn&) = default;
};

// The sample measured and drawn black on white by the face.
Drawn draw(ce::FontFace& face) {
    constexpr int width = 400;
    constexpr int height = 64;
    Drawn drawn;
    drawn.extents.resize(sample.size());
    drawn.width = face.measure(sample, drawn.extents.data());
    drawn.pixels.assign(static_cast<std::size_t>(width) * height, 0xFFFF);
    ce::TextTarget target;
    target.first_row = reinterpret_cast<std::uint8_t*>(drawn.pixels.data());
    target.stride = width * 2;
    target.clip_right = width;
    target.clip_bottom = height;
    face.draw(sample, 2, 0, target, 0, 0, 0);
    return drawn;
}

std::shared_ptr<ce::FontFace> open(int height, ce::FontStyle style = {}) {
    auto face = ce::FontFace::open(pinned, height, style);
    EXPECT_NE(face, nullptr);
    return face;
}

TEST(FontFace, TheSizesAndStylesOfOneFileShareItsOutlinesAndKeepTheirOwnSize) {
    ce::FontStyle bold;
    bold.bold = true;
    // Each drawn by a face made just before, whose size is the one in use.
    const Drawn small_alone = draw(*open(-12));
    const Drawn large_alone = draw(*open(-40, bold));
    EXPECT_LT(small_alone.width, large_alone.width);

    auto small = open(-12);
    auto large = open(-40, bold);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(&small->outlines(), &large->outlines());
    EXPECT_EQ(small->metrics().em, 12);
    EXPECT_EQ(large->metrics().em, 40);
    // The large size was made last, the small one is drawn first: each brings its own size.
    EXPECT_EQ(draw(*small), small_alone);
    EXPECT_EQ(draw(*large), large_alone);
    EXPECT_EQ(draw(*small), small_alone);
}

TEST(FontFace, FacesSharingOutlinesDrawFromManyThreadsAsFromOne) {
    const int heights[] = {-9, -14, -23, -31};
    std::vector<Drawn> alone;
    for (const int height : heights) {
        alone.push_back(draw(*open(height)));
    }
    // Faces made and drawn by each thread at once, on the outlines this one keeps open.
    const auto keeper = open(-10);
    std::vector<int> mismatches(std::size(heights), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < std::size(heights); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 10; ++round) {
                auto face = ce::FontFace::open(pinned, heights[i], {});
                if (!face || &face->outlines() != &keeper->outlines() || draw(*face) != alone[i]) {
                    ++mismatches[i];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(std::size(heights), 0));
}

} // namespace
