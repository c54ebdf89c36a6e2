/*
 * Reads the display's settings from environment variables anew at each call. An unset or empty
 * variable gives the default. Text that does not parse is treated in two ways: screen_size reports
 * it and falls back to the default screen, while display_backend_kind returns nothing and leaves
 * the decision to its caller.
 */
#include "ce/display/display_settings.h"

#include "ce/device/setting_warning.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ce {
namespace {

constexpr ScreenSize default_screen{480, 640, 192};
constexpr int max_side = 8192;

// Reads a positive decimal number from the front of `text` and drops it.
std::optional<int> take_number(std::string_view& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign, so "-5" parses and is turned away by the value test; a
    // number too large for int arrives as an error.
    if (error != std::errc() || end == text.data() || value <= 0) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// Consumes the text from the front: "800x480@160" yields 800, then 480 after the "x", then 160
// after the "@".
std::optional<ScreenSize> parse_screen(std::string_view text) {
    auto width = take_number(text);
    if (!width || text.empty() || text.front() != 'x') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    auto height = take_number(text);
    if (!height || text.empty() || text.front() != '@') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    auto dpi = take_number(text);
    // Nothing may follow the DPI, not even a space. Only the sides have an upper limit; the DPI
    // has none here.
    if (!dpi || !text.empty() || *width > max_side || *height > max_side) {
        return std::nullopt;
    }
    return ScreenSize{*width, *height, *dpi};
}

bool has_value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

void tell_unreadable_screen(const char* text) {
    tell_unreadable_setting(
        "CE_SCREEN", text,
        "WIDTHxHEIGHT@DPI (each a positive number, sides up to " + std::to_string(max_side) + ")",
        "the screen is " + std::to_string(default_screen.width) + "x" +
            std::to_string(default_screen.height) + "@" + std::to_string(default_screen.dpi));
}

} // namespace

ScreenSize screen_size() {
    const char* text = std::getenv("CE_SCREEN");
    if (text == nullptr || *text == 0) {
        return default_screen;
    }
    if (auto parsed = parse_screen(text)) {
        return *parsed;
    }
    tell_unreadable_screen(text);
    return default_screen;
}

// The flag is set before the name is compared, so it is true even when an unknown name gives
// nothing.
std::optional<DisplayBackendKind> display_backend_kind(bool* explicitly) {
    if (explicitly != nullptr) {
        *explicitly = false;
    }
    const char* text = std::getenv("CE_DISPLAY");
    if (text == nullptr || *text == 0) {
        return has_value("DISPLAY") || has_value("WAYLAND_DISPLAY") ? DisplayBackendKind::sdl
                                                                    : DisplayBackendKind::headless;
    }
    if (explicitly != nullptr) {
        *explicitly = true;
    }
    const std::string_view name = text;
    // Names must match exactly, so "SDL" in capitals names no backend.
    if (name == "sdl") {
        return DisplayBackendKind::sdl;
    }
    if (name == "headless") {
        return DisplayBackendKind::headless;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> screenshot_path() {
    const char* text = std::getenv("CE_SCREENSHOT");
    if (text == nullptr || *text == 0) {
        return std::nullopt;
    }
    return std::filesystem::path(text);
}

} // namespace ce
