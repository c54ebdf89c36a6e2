#include "skin_ui/raster/dim_op.h"
#include "skin_ui/raster/solid_fill_op.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Pixel = std::uint16_t;

// The seventeen dim rules, pixel by pixel.
Pixel dim_rule(int k, Pixel x) {
    const unsigned h = (x >> 1) & 0x7BEF;
    const unsigned q = (x >> 2) & 0x39E7;
    const unsigned e = (x >> 3) & 0x18E3;
    const unsigned s = (x >> 4) & 0x0861;
    const unsigned one = 0x0861;
    const unsigned rows[17] = {
        0, s,           e,           q - s,           q,     q + s + one, h - e, h - s,
        h, h + s + one, h + e + one, h + e + s + one, x - q, x - q + s,   x - e, x - s,
        x};
    return static_cast<Pixel>(rows[k]);
}

// A buffer aligned to 16 bytes, so that offsets 0 and 2 start on a 32-bit word and 1 and 3 do
// not.
struct AlignedPixels {
    explicit AlignedPixels(std::size_t count)
        : storage((count + 8) * 2) {}
    Pixel* data() {
        auto address = reinterpret_cast<std::uintptr_t>(storage.data());
        return storage.data() + ((16 - address % 16) % 16) / 2;
    }
    std::vector<Pixel> storage;
};

std::vector<Pixel> mixed_pixels(std::size_t count) {
    std::vector<Pixel> pixels(count);
    std::uint32_t seed = 99;
    for (auto& pixel : pixels) {
        seed = seed * 1664525 + 1013904223;
        pixel = static_cast<Pixel>(seed >> 16);
    }
    return pixels;
}

struct LevelCase {
    int level;
    int sixteenths;
};

TEST(DimOp, LevelsChooseTheirSixteenths) {
    const LevelCase cases[] = {{-1000, 0}, {-9, 0},   {0, 0},    {7, 0},      {8, 1},   {23, 1},
                               {24, 2},    {120, 8},  {128, 8},  {135, 8},    {136, 9}, {247, 15},
                               {248, 16},  {255, 16}, {256, 16}, {100000, 16}};
    for (const LevelCase& c : cases) {
        EXPECT_EQ(DimOp(c.level).sixteenths(), c.sixteenths) << "level " << c.level;
    }
}

// The table over all 65,536 pixels at every k, with the span starting on a word boundary and,
// a second time, one pixel past it and ending one short, so that both single-pixel ends run.
TEST(DimOp, EveryLevelScalesEveryPixelAsItsRuleSays) {
    AlignedPixels buffer(65536 + 2);
    for (int k = 0; k <= 16; ++k) {
        SCOPED_TRACE(testing::Message() << "k " << k);
        for (const int offset : {0, 1}) {
            Pixel* first = buffer.data() + offset;
            for (unsigned i = 0; i < 65536; ++i) {
                first[i] = static_cast<Pixel>(i);
            }
            DimOp(16 * k).apply(first, first + 65536 - offset);
            for (unsigned i = 0; i < 65536u - offset; ++i) {
                ASSERT_EQ(first[i], dim_rule(k, static_cast<Pixel>(i)))
                    << "pixel 0x" << std::hex << i << " offset " << offset;
            }
        }
    }
}

TEST(DimOp, NamedLevels) {
    Pixel pixels[4] = {0xFFFF, 0xF81F, 0x1234, 0x0861};
    const std::vector<Pixel> original(pixels, pixels + 4);
    for (const int level : {256, 255, 248}) {
        DimOp(level).apply(pixels, pixels + 4);
        EXPECT_EQ(std::vector<Pixel>(pixels, pixels + 4), original) << level;
    }
    DimOp(128).apply(pixels, pixels + 4);
    EXPECT_EQ(std::vector<Pixel>(pixels, pixels + 4),
              (std::vector<Pixel>{0x7BEF, 0x780F, 0x090A, 0x0020}));
    DimOp(7).apply(pixels, pixels + 4);
    EXPECT_EQ(std::vector<Pixel>(pixels, pixels + 4), (std::vector<Pixel>{0, 0, 0, 0}));
}

// The two-pixel path against the pixel-by-pixel rule for every start alignment and length, and
// nothing outside the span touched.
TEST(DimOp, TwoPixelPathEqualsPixelByPixelAtEveryAlignment) {
    const std::vector<Pixel> start = mixed_pixels(64);
    AlignedPixels buffer(64);
    for (int k = 0; k <= 16; ++k) {
        for (int offset = 0; offset < 4; ++offset) {
            for (int length = 0; length <= 41; ++length) {
                Pixel* base = buffer.data();
                std::copy(start.begin(), start.end(), base);
                std::vector<Pixel> expected = start;
                for (int i = offset; i < offset + length; ++i) {
                    expected[i] = dim_rule(k, start[i]);
                }
                DimOp(16 * k).apply(base + offset, base + offset + length);
                ASSERT_EQ(std::vector<Pixel>(base, base + 64), expected)
                    << "k " << k << " offset " << offset << " length " << length;
            }
        }
    }
}

TEST(SolidFillOp, FillsExactlyTheSpanAtEveryAlignment) {
    const std::vector<Pixel> start = mixed_pixels(64);
    AlignedPixels buffer(64);
    for (const Pixel colour : {Pixel{0xF81F}, Pixel{0x0000}, Pixel{0x1234}, Pixel{0xFFFF}}) {
        for (int offset = 0; offset < 4; ++offset) {
            for (int length = 0; length <= 41; ++length) {
                Pixel* base = buffer.data();
                std::copy(start.begin(), start.end(), base);
                std::vector<Pixel> expected = start;
                std::fill(expected.begin() + offset, expected.begin() + offset + length, colour);
                SolidFillOp(colour).apply(base + offset, base + offset + length);
                ASSERT_EQ(std::vector<Pixel>(base, base + 64), expected)
                    << "colour " << colour << " offset " << offset << " length " << length;
            }
        }
    }
}

} // namespace
