// The geometry of the windows of this process and their update regions, from which the queue
// makes WM_PAINT.
#pragma once

#include "ce/kernel/geometry.h"
#include "ce/user/window.h"

// Geometry. A top-level window's position is in screen coordinates, a child's in its parent's
// client coordinates; windows have no frame, so the client area is the whole window.
// MoveWindow sends WM_MOVE and WM_SIZE when the position or the size changes.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);

// The update region (kept as its bounding rectangle). While a window of the thread has one, the
// thread's queue yields WM_PAINT for it after the posted messages and before timers.
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
BOOL ValidateRect(HWND window, LPCRECT rect);
// Sends WM_PAINT at once when the window has an update region.
BOOL UpdateWindow(HWND window);

namespace ce {

// Takes the window's update rectangle away (for BeginPaint): false when it had none.
bool take_update_rect(HWND window, RECT* rect);

} // namespace ce
