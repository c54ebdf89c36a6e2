// Whether a window takes input: a window created with WS_DISABLED, or disabled later, is not
// enabled. Windows of this process only.
#pragma once

#include "ce/user/window.h"

// Returns whether the window was disabled before; sends WM_ENABLE when the state changes.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
