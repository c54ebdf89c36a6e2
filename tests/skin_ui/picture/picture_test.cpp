#include "skin_ui/picture/picture.h"

#include "ce/display/memory_surface.h"
#include "skin_ui/picture/default_bitmap.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/surface_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint16_t untouched = 0xAAAA;

// Made during static initialisation, before main: the default bitmap must already be there.
const Picture early_picture;

// A surface whose pixel (x, y) is y * 100 + x + 1: every pixel tells where it came from.
std::unique_ptr<ce::MemorySurface> numbered_surface(int width, int height) {
    auto surface = ce::MemorySurface::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->row(y)[x] = static_cast<std::uint16_t>(y * 100 + x + 1);
        }
    }
    return surface;
}

std::unique_ptr<ce::MemorySurface> blank_surface(int width, int height) {
    auto surface = ce::MemorySurface::create(width, height);
    for (int y = 0; y < height; ++y) {
        std::fill_n(surface->row(y), width, untouched);
    }
    return surface;
}

// Head 4, stretch zone 3, tail 4 along both axes of an 11 x 11 bitmap.
Picture eleven_patch() {
    Picture picture = Picture::from_surface(numbered_surface(11, 11));
    picture.stretch_start = {4, 4};
    picture.stretch_end = {7, 7};
    return picture;
}

std::vector<std::uint16_t> row_of(const ce::Surface& surface, int y) {
    return {surface.row(y), surface.row(y) + surface.width()};
}

struct AxisCase {
    const char* name;
    int length;     // drawn length
    int clip_start; // clip along the axis
    int clip_end;
    // Source index (0-based) per destination pixel; -1: not drawn.
    std::vector<int> expected;
};

// Along one axis the picture maps destination pixels to source pixels; the same table holds for
// columns and for rows.
const std::vector<AxisCase> axis_cases = {
    {"natural_20", 20, 0, 20, {0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 7, 8, 9, 10}},
    {"head_plus_tail_8", 8, 0, 8, {0, 1, 2, 3, 4, 8, 9, 10}},
    {"short_5", 5, 0, 5, {0, 1, 4, 9, 10}},
    {"clip_6_in", 20, 6, 20, {-1, -1, -1, -1, -1, -1, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 7, 8, 9, 10}},
    {"clip_2_short", 20, 0, 18, {0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 7, 8, -1, -1}},
    {"clip_7_short", 20, 0, 13, {0, 1, 2, 3,  4,  5,  6,  4,  5,  6,
                                 4, 5, 6, -1, -1, -1, -1, -1, -1, -1}},
    // At its own size every pixel is its own source pixel.
    {"own_size_11", 11, 0, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"own_size_11_clipped", 11, 3, 9, {-1, -1, -1, 3, 4, 5, 6, 7, 8, -1, -1}},
};

// Writes into each pixel the number of the source pixel that the loop was asked to read, from
// the loop's own position arguments: y * 100 + x + 1, as the numbered surface holds.
class SourcePositionRowOp final : public RowOp {
public:
    void copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t*, int row,
                  int column) const override {
        for (; first != last; ++first, ++column) {
            *first = number(row, column);
        }
    }
    void copy_row_stepped(std::uint16_t* first, std::uint16_t* last, const std::uint16_t*,
                          std::int32_t position, std::int32_t step, int row) const override {
        for (; first != last; ++first, position += step) {
            *first = number(row, position >> 10);
        }
    }
    void copy_row_shifted(std::uint16_t* destination, const std::uint16_t*, std::int32_t position,
                          int count, int shift, int row) const override {
        for (int i = 0; i < count; ++i) {
            destination[i] = number(row, (position + i) >> shift);
        }
    }
    void copy_row_wrapped(std::uint16_t* destination, const std::uint16_t*, std::int32_t position,
                          int count, int shift, std::int32_t wrap_start, std::int32_t wrap_end,
                          int row) const override {
        for (int i = 0; i < count; ++i) {
            destination[i] = number(row, position >> shift);
            position = position + 1 == wrap_end ? wrap_start : position + 1;
        }
    }
    std::unique_ptr<RowOp> clone() const override {
        return std::make_unique<SourcePositionRowOp>();
    }

private:
    static std::uint16_t number(int row, int column) {
        return static_cast<std::uint16_t>(row * 100 + column + 1);
    }
};

TEST(PictureDraw, HeadAndTailKeepTheirSizeAndTheZoneRepeatsAlongEachAxis) {
    const Picture picture = eleven_patch();
    // The pixels copied, and the source positions the row operation is told of.
    const CopyRowOp copy;
    const SourcePositionRowOp positions;
    for (const auto& across : axis_cases) {
        for (const auto& down : axis_cases) {
            for (const RowOp* op :
                 {static_cast<const RowOp*>(&copy), static_cast<const RowOp*>(&positions)}) {
                SCOPED_TRACE(std::string(across.name) + " x " + down.name +
                             (op == &copy ? " copied" : " positions"));
                auto target = blank_surface(across.length, down.length);
                const SurfaceView view(target.get(), {across.clip_start, down.clip_start},
                                       {across.clip_end, down.clip_end});
                picture.draw(view, {0, 0}, {across.length, down.length}, *op);
                for (int y = 0; y < down.length; ++y) {
                    std::vector<std::uint16_t> expected;
                    for (int x = 0; x < across.length; ++x) {
                        const int sx = across.expected[x];
                        const int sy = down.expected[y];
                        expected.push_back(sx < 0 || sy < 0
                                               ? untouched
                                               : static_cast<std::uint16_t>(sy * 100 + sx + 1));
                    }
                    ASSERT_EQ(row_of(*target, y), expected) << "row " << y;
                }
            }
        }
    }
}

TEST(PictureDraw, AtAPositionInsideALargerView) {
    const Picture picture = eleven_patch();
    auto target = blank_surface(30, 16);
    picture.draw(SurfaceView(*target), {5, 3}, {20, 11}, CopyRowOp());
    EXPECT_EQ(target->row(2)[5], untouched);
    EXPECT_EQ(target->row(3)[4], untouched);
    EXPECT_EQ(target->row(3)[5], 1);          // source (0, 0)
    EXPECT_EQ(target->row(3)[24], 11);        // source (10, 0)
    EXPECT_EQ(target->row(3)[25], untouched); // past the picture
    EXPECT_EQ(target->row(13)[24], 1011);     // source (10, 10)
    EXPECT_EQ(target->row(14)[24], untouched);
}

TEST(PictureDraw, ShiftOneShowsEveryBitmapPixelTwiceInBothDirections) {
    Picture picture = Picture::from_surface(numbered_surface(2, 2));
    picture.scale_shift = 1;
    picture.stretch_end = picture.source_end = {4, 4};
    auto target = blank_surface(4, 4);
    picture.draw(SurfaceView(*target), {0, 0}, {4, 4}, CopyRowOp());
    const std::vector<std::uint16_t> top = {1, 1, 2, 2};
    const std::vector<std::uint16_t> bottom = {101, 101, 102, 102};
    EXPECT_EQ(row_of(*target, 0), top);
    EXPECT_EQ(row_of(*target, 1), top);
    EXPECT_EQ(row_of(*target, 2), bottom);
    EXPECT_EQ(row_of(*target, 3), bottom);
}

// A zone of length 0 has nothing to repeat: the space between head and tail is left as it was,
// and nothing is read from outside the picture.
TEST(PictureDraw, AnEmptyStretchZoneLeavesTheMiddleUndrawn) {
    Picture picture = Picture::from_surface(numbered_surface(4, 1));
    picture.stretch_start = {2, 0};
    picture.stretch_end = {2, 1};
    const CopyRowOp copy;

    auto wide = blank_surface(8, 1);
    picture.draw(SurfaceView(*wide), {0, 0}, {8, 1}, copy);
    EXPECT_EQ(row_of(*wide, 0),
              (std::vector<std::uint16_t>{1, 2, untouched, untouched, untouched, untouched, 3, 4}));

    auto narrow = blank_surface(3, 1);
    picture.draw(SurfaceView(*narrow), {0, 0}, {3, 1}, copy);
    EXPECT_EQ(row_of(*narrow, 0), (std::vector<std::uint16_t>{1, 2, 4}));

    // A whole head, no zone, no tail, at its natural size.
    Picture head_only = Picture::from_surface(numbered_surface(1, 1));
    head_only.stretch_start = head_only.stretch_end = {1, 1};
    auto one = blank_surface(1, 1);
    head_only.draw(SurfaceView(*one), {0, 0}, {1, 1}, copy);
    EXPECT_EQ(one->row(0)[0], 1);
}

TEST(PictureDraw, TheDefaultPictureDrawsNothingAtAnySize) {
    const Picture picture;
    auto target = blank_surface(16, 16);
    picture.draw(SurfaceView(*target), {-3, -3}, {19, 19}, CopyRowOp());
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(row_of(*target, y), std::vector<std::uint16_t>(16, untouched));
    }
}

TEST(PictureDraw, CornersPastTheBitmapAreCutToIt) {
    Picture picture = Picture::from_surface(numbered_surface(4, 4));
    picture.source_start = {-5, -5};
    picture.stretch_start = {2, 2};
    picture.stretch_end = {90, 90};
    picture.source_end = {100, 100};
    auto target = blank_surface(8, 8);
    picture.draw(SurfaceView(*target), {0, 0}, {8, 8}, CopyRowOp());
    // Head 2 from (0, 0), zone columns 2-3 repeated; nothing from outside the 4 x 4 pixels.
    EXPECT_EQ(row_of(*target, 0), (std::vector<std::uint16_t>{1, 2, 3, 4, 3, 4, 3, 4}));
    EXPECT_EQ(row_of(*target, 7),
              (std::vector<std::uint16_t>{301, 302, 303, 304, 303, 304, 303, 304}));
}

TEST(PictureDraw, AViewRectangleBeyondItsSurfaceIsCutToTheSurface) {
    const Picture picture = eleven_patch();
    auto target = blank_surface(5, 5);
    const SurfaceView view(target.get(), {-10, -10}, {50, 50});
    picture.draw(view, {-2, -2}, {30, 30}, CopyRowOp());
    // The first two head pixels lie outside on both axes; then head, zone.
    EXPECT_EQ(target->row(0)[0], 203); // source (2, 2)
    EXPECT_EQ(target->row(4)[4], 607); // source (6, 6), the zone's third pixel
}

TEST(Picture, CopiesShareTheBitmapAndCompareWithoutTheFlag) {
    Picture picture = eleven_patch();
    Picture copy = picture;
    EXPECT_EQ(copy, picture);
    EXPECT_EQ(copy.bitmap.get(), picture.bitmap.get());
    EXPECT_EQ(picture.bitmap.use_count(), 2);
    copy.flag = 7;
    EXPECT_EQ(copy, picture);
    copy.scale_shift = 1;
    EXPECT_FALSE(copy == picture);
    copy = picture;
    copy.stretch_end.x = 6;
    EXPECT_FALSE(copy == picture);
    EXPECT_FALSE(eleven_patch() == picture); // same corners, another bitmap
}

TEST(Picture, DefaultAndFromSurface) {
    EXPECT_TRUE(early_picture.is_default());
    ASSERT_TRUE(early_picture.bitmap);
    EXPECT_EQ(early_picture.bitmap->size(), (Point{1, 1}));

    const Picture empty;
    EXPECT_TRUE(empty.is_default());
    EXPECT_EQ(empty.bitmap, default_bitmap());
    EXPECT_EQ(empty.bitmap->size(), (Point{1, 1}));
    EXPECT_EQ(empty.bitmap->surface()->row(0)[0], 0xF81F); // the key colour: shows nothing
    EXPECT_EQ(empty.source_end, (Point{0, 0}));
    EXPECT_EQ(empty, Picture());

    const Picture drawn = Picture::from_surface(numbered_surface(6, 3));
    EXPECT_FALSE(drawn.is_default());
    EXPECT_EQ(drawn.source_start, (Point{0, 0}));
    EXPECT_EQ(drawn.stretch_start, (Point{0, 0}));
    EXPECT_EQ(drawn.stretch_end, (Point{6, 3}));
    EXPECT_EQ(drawn.source_end, (Point{6, 3}));
    EXPECT_EQ(drawn.scale_shift, 0u);
    EXPECT_EQ(drawn.flag, 0);
    EXPECT_TRUE(drawn.bitmap->name().empty());
}

TEST(Bitmap, MakeMaskKeepsRedAndTheMarkAndLeavesKeyPixels) {
    auto surface = ce::MemorySurface::create(4, 1);
    const std::uint16_t pixels[] = {0xF81F, 0xFFFF, 0x07DF, 0x1234};
    std::copy(std::begin(pixels), std::end(pixels), surface->row(0));
    Bitmap bitmap(u"mask", std::move(surface));
    bitmap.make_mask();
    const std::uint16_t* row = bitmap.surface()->row(0);
    EXPECT_EQ(row[0], 0xF81F);
    EXPECT_EQ(row[1], 0xF820);
    EXPECT_EQ(row[2], 0x0000);
    EXPECT_EQ(row[3], 0x1020);
}

} // namespace
