// The one device-context surface that all text is drawn on before it is copied into a frame.
// Made on first use, replaced by a larger one when too small, deleted at program exit.
#pragma once

#include "platform/point.h"

namespace ce {
class DcSurface;
}

// The shared text surface, kept when it is at least size wide and high, else made anew as wide and
// as high as the larger of its old size and size on each axis; null when it cannot be made. UI
// thread only.
ce::DcSurface* text_surface(Point size);
