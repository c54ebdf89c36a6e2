// Where a display's frames go: an SDL window, or nowhere but the frame file (headless).
#pragma once

#include "ce/display/surface.h"
#include "ce/user/window.h"

#include <memory>

namespace ce {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    // Shows the frame; false when it could not be shown.
    virtual bool present(const Surface& frame) = 0;
};

// The backend CE_DISPLAY chooses for a window's frames of that size; null when it cannot open.
std::unique_ptr<DisplayBackend> open_display_backend(int width, int height, HWND window);

} // namespace ce
