// The box a contact's photo is loaded into: the frame's width in bitmap pixels at the skin's
// scale, whatever scale the frame's own corners were given in.
#include "shell/forms/framed_photo.h"

#include "ce/display/memory_surface.h"
#include "skin_ui/raster/rgb565.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

Picture frame(int scaled_width, std::uint32_t scale_shift) {
    Picture picture;
    picture.source_start = {4 << scale_shift, 0};
    picture.source_end = {(4 << scale_shift) + scaled_width, scaled_width};
    picture.scale_shift = scale_shift;
    return picture;
}

TEST(PhotoBoxSide, IsTheFramesBitmapWidthAtTheSkinsScale) {
    struct Case {
        int scaled_width;
        std::uint32_t frame_shift;
        int skin_shift;
        int side;
    };
    for (const Case c :
         {Case{40, 0, 0, 40}, Case{80, 1, 1, 80}, Case{160, 2, 2, 160}, Case{40, 0, 1, 80}}) {
        EXPECT_EQ(photo_box_side(frame(c.scaled_width, c.frame_shift), c.skin_shift), c.side)
            << c.scaled_width << " at " << c.frame_shift << ", skin " << c.skin_shift;
    }
}

Picture painted(int side, const std::function<std::uint16_t(int, int)>& pixel) {
    std::unique_ptr<ce::MemorySurface> surface = ce::create_memory_surface(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            surface->row(y)[x] = pixel(x, y);
        }
    }
    return Picture::from_surface(std::move(surface));
}

// A 4 x 4 frame: a border of one colour round a marked 2 x 2 window of another.
constexpr std::uint16_t border = 0x001F;
constexpr std::uint16_t window = 0x07C0 | drawn_mark;
constexpr std::uint16_t photo_colour = 0x8010;

TEST(FramedPhoto, ThePhotoShowsInTheWindowAndTheFramesArtWhereThePhotoIsTransparent) {
    const Picture frame = painted(
        4, [](int x, int y) { return x == 0 || y == 0 || x == 3 || y == 3 ? border : window; });
    // The photo's left half is transparent, as a photo smaller than its box leaves it.
    const Picture photo =
        painted(4, [](int x, int) { return x < 2 ? transparent_rgb565 : photo_colour; });
    const Picture framed = framed_photo(photo, frame);
    const ce::Surface* shown = framed.bitmap->surface();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->width(), 4);
    EXPECT_EQ(shown->row(1)[0], border);
    EXPECT_EQ(shown->row(1)[1], window) << "the frame's window art, not the key";
    EXPECT_EQ(shown->row(1)[2], photo_colour | drawn_mark);
    EXPECT_EQ(shown->row(2)[3], border);
}

} // namespace
