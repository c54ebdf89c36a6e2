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

// The pen events of one command. A program in front that does not take an event within
// front_wait_ms (it is stopped, or starved) gets none of the command's later events either: they
// all go straight to the journal, so a hook never waits on that program.
class PenInput {
public:
    static constexpr DWORD front_wait_ms = 200;

    // One pen message (WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP) at screen coordinates.
    void put(UINT message, PenPoint point);

private:
    bool front_answers_ = true;
};

// A coordinate from the command line: a decimal number within the 16-bit range of a pen position.
std::optional<int> parse_coordinate(const char* text);

} // namespace ce_device
