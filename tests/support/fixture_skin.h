// The skin that the framework's test program (form_viewer) shows: one form per concern, built
// only from registered node types, on a 240 x 320 screen at 96 dpi (points as written). A form's
// "backdrop" colour fills it behind its nodes and a form with the integer "popup" is pushed as a
// popup. Node types get a form of their own here, with the geometry their tests compare against.
#pragma once

#include <cstdint>
#include <filesystem>

namespace test::fixture {

inline constexpr const char* screen = "240x320@96";
inline constexpr int screen_width = 240;
inline constexpr int screen_height = 320;

struct Box {
    int x, y, width, height;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct Rgb {
    std::uint8_t red, green, blue;
};

// Cached plain nodes draw their cache's fill: magenta.
inline constexpr Rgb node_colour{255, 0, 255};

// "boxes": a backdrop with one cached node at the top left.
inline constexpr Rgb boxes_backdrop{0, 0, 128};
inline constexpr Box boxes_box{20, 30, 80, 40};

// "popup": no backdrop, one cached panel centred; pushed as a popup, with the "pop" animation.
inline constexpr Box popup_panel{70, 130, 100, 60};

// "slide": a backdrop and a box at the bottom right; comes and goes with the "left" animation.
inline constexpr Rgb slide_backdrop{0, 128, 0};
inline constexpr Box slide_box{150, 240, 60, 50};

// Writes the skin file at the host path.
void write_skin(const std::filesystem::path& file);

} // namespace test::fixture
