// Showing the frame of a window drawn through GDI (window mode): the same backend a direct display
// of that window uses (an SDL window, or headless nothing), and, like every presented frame, the
// frame file of this process and CE_SCREENSHOT.
#pragma once

#include "ce/gdi/bitmap.h"
#include "ce/user/window.h"

namespace ce {

class DisplayBackend;

// Shows the 16-bit top-down frame for the window. False when it could not be shown.
bool present_window_frame(HWND window, const Bitmap& frame);

// While a direct display of the window exists, the window's frames go to that display's backend,
// so that the window is shown in one place (one SDL window), as the device has one screen.
void attach_window_display(HWND window, DisplayBackend* backend);
void detach_window_display(HWND window);

} // namespace ce
