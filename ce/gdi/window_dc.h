// Device contexts of windows and of the screen. A window's device context draws into the window's
// frame: a 16-bit picture of its client area that the window keeps. When the context goes back
// (ReleaseDC, EndPaint) the frame of its top-level window, with the frames of that window's visible
// child windows (controls) drawn over it at their places, is shown on the device's display (an
// SDL window, or headless the frame file and CE_SCREENSHOT), as a direct display would show it.
#pragma once

#include "ce/gdi/device_context.h"
#include "ce/kernel/geometry.h"
#include "ce/kernel/last_error.h"
#include "ce/user/window.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// A window's device context (windows of this process only), or with no window the screen's.
// Null (ERROR_INVALID_WINDOW_HANDLE) for a window that is not one of this process's.
HDC GetDC(HWND window);
// Shows what was drawn (window contexts) and frees the context. 1 when released, else 0.
int ReleaseDC(HWND window, HDC dc);

// Takes the window's update rectangle into rcPaint (the whole client area when it had none) and
// validates the window; hands out a window device context.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
// Releases the context of BeginPaint, showing what was drawn.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
