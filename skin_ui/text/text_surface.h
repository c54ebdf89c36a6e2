// The one device-context surface that all text is drawn on before it is copied into a frame.
// Made on first use, replaced when too small, deleted at program exit.
#pragma once

#include "platform/point.h"

namespace ce {
class DcSurface;
}

// The shared text surface, kept when it is at least size wide and high, else made anew at exactly
// size; null when it cannot be made. UI thread only.
ce::DcSurface* text_surface(Point size);
