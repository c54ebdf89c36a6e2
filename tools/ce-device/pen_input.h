// Pen input injected by ce-device: each event goes to the window in front, as the device's input
// layer would post it (whose program passes it on to a journal hook), or, with no window in front
// to take it, straight to the journal hook, so a hook sees it exactly once either way.
#pragma once

#include "ce/kernel/win_types.h"

#include <optional>

namespace ce_device {

struct PenPoint {
    int x;
    int y;
};

// One pen message (WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP) at screen coordinates.
void inject_pen(UINT message, PenPoint point);

// A coordinate from the command line: a decimal number within the 16-bit range of a pen position.
std::optional<int> parse_coordinate(const char* text);

} // namespace ce_device
