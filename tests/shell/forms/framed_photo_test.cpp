// The box a contact's photo is loaded into: the frame's width in bitmap pixels at the skin's
// scale, whatever scale the frame's own corners were given in.
#include "shell/forms/framed_photo.h"

#include <gtest/gtest.h>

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

} // namespace
