// The screen's metrics and the drawable area within it.
#pragma once

#include <cstdint>

struct ScreenInfo {
    std::int32_t width = 0; // the whole screen, pixels
    std::int32_t height = 0;
    std::int32_t client_x = 0; // the drawable area
    std::int32_t client_y = 0;
    std::int32_t client_width = 0;
    std::int32_t client_height = 0;
    std::int32_t orientation = 4; // 0-3 as the display kit numbers them; 4 until first read
    std::int32_t dpi = 0;         // vertical pixels per inch
};

// Equal for resolution purposes: width, height, orientation and dpi.
bool same_resolution(const ScreenInfo& a, const ScreenInfo& b);

// The screen's current metrics; the client area is the whole screen.
ScreenInfo read_screen_info();
