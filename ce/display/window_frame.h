// Showing the frame of a window drawn through GDI (window mode): the same backend a direct display
// of that window uses (an SDL window, or headless nothing), and, like every presented frame, the
// frame file of this process and CE_SCREENSHOT.
#pragma once

#include "ce/gdi/bitmap.h"
#include "ce/user/window.h"

namespace ce {

// Shows the 16-bit top-down frame for the window. False when it could not be shown.
bool present_window_frame(HWND window, const Bitmap& frame);

} // namespace ce
