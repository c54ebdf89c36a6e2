// A contact's photo inside the skin's frame picture: the photo stretched over the frame's whole
// size with the frame blended over it, as the picker rows and the card's head row show it.
#pragma once

#include "skin_ui/picture/picture.h"

// The frame itself when the photo is empty or there is no memory for the composition.
Picture framed_photo(const Picture& photo, const Picture& frame);

// The side of the square box a photo is fitted into for that frame: its width in bitmap pixels
// at the skin's scale.
int photo_box_side(const Picture& frame, int shift);
