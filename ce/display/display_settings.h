// The device settings that shape the display, read from the environment at every call:
// CE_SCREEN = WIDTHxHEIGHT@DPI (the screen as held upright; default 480x640@192),
// CE_DISPLAY = sdl or headless (default: sdl when a display server is named in the environment),
// CE_SCREENSHOT = a PNG file that receives every presented frame.
#pragma once

#include <filesystem>
#include <optional>

namespace ce {

struct ScreenSize {
    int width;
    int height;
    int dpi;
};

enum class DisplayBackendKind { sdl, headless };

// An unreadable CE_SCREEN counts as unset, and standard error says so (once per value).
ScreenSize screen_size();
// Nothing when CE_DISPLAY names no backend; `explicitly` tells whether CE_DISPLAY chose it.
std::optional<DisplayBackendKind> display_backend_kind(bool* explicitly = nullptr);
std::optional<std::filesystem::path> screenshot_path();

} // namespace ce
