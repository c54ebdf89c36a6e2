// The one bitmap that every picture without pixels of its own refers to: 1 x 1, its pixel the
// transparent key colour 0xF81F. Made on first use (so that no order of static initialisation can
// reach it unmade) and never destroyed (so that pictures destroyed at exit still find it).
#pragma once

#include "skin_ui/picture/bitmap.h"

const BitmapRef& default_bitmap();
