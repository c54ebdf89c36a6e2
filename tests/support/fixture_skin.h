// The skin that the framework's test program (form_viewer) shows: one form per concern, built
// only from registered node types, on a 240 x 320 screen at 96 dpi (points as written). A form's
// "backdrop" colour fills it behind its nodes and a form with the integer "popup" is pushed as a
// popup. The form "every" holds one node of each built-in type.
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

// "every": one node of each of the fourteen built-in types over a backdrop. Boxes are where the
// nodes lie on the screen; the text-bearing ones (text_boxes) are compared with saved frames,
// everything else is computed from these boxes and colours.
namespace every {

inline constexpr Rgb backdrop{16, 16, 40};

// "color": one fill.
inline constexpr Box color_box{8, 8, 40, 16};
inline constexpr Rgb color_fill{200, 40, 40};

// "image": the picture "tiles" (tile_pixel at each position), shown 1:1.
inline constexpr Box image_box{56, 8, 32, 16};
constexpr std::uint16_t tile_pixel(int x, int y) {
    return ((x / 4 + y / 4) % 2 == 0) ? 0xFFE0 : 0x001F;
}

// "clip": a fill 40 x 24 placed at (20, 4) inside a 40 x 16 clip; only clip_shown is drawn.
inline constexpr Box clip_box{96, 8, 40, 16};
inline constexpr Rgb clip_fill{40, 200, 40};
inline constexpr Box clip_shown{116, 12, 20, 12};

// "htable": three fills of widths 20, 30 and 38 sharing the row's 88 pixels.
inline constexpr Box htable_box{144, 8, 88, 16};
inline constexpr Rgb htable_fills[] = {{240, 120, 0}, {0, 160, 160}, {160, 0, 160}};
inline constexpr int htable_widths[] = {20, 30, 38};

// "vtable": two fills of heights 20 and 40 sharing the column's 60 pixels.
inline constexpr Box vtable_box{8, 32, 16, 60};
inline constexpr Rgb vtable_fills[] = {{120, 120, 0}, {0, 80, 200}};
inline constexpr int vtable_heights[] = {20, 40};

// "progress" ("bar"): a track with the "#line" growing from the left to the level's share.
inline constexpr Box progress_box{32, 32, 100, 8};
inline constexpr Rgb progress_track{64, 64, 64};
inline constexpr Rgb progress_line{255, 255, 255};

// "button" ("ok", bound to Enter, captioned "OK"): its state fill under its caption.
inline constexpr Box button_box{140, 32, 92, 24};
inline constexpr Rgb button_normal{60, 60, 160};
inline constexpr Rgb button_pressed{200, 200, 60};

// "multinode" ("lamp"): two button states, each a fill; a tap on the shown one steps it.
inline constexpr Box multinode_box{32, 48, 40, 20};
inline constexpr Rgb multinode_states[] = {{160, 0, 0}, {0, 160, 0}};

// "text" ("caption"): white, wrapped and centred.
inline constexpr Box text_box{80, 60, 152, 28};
// "richtext" ("rich"): an inline 10 x 10 fill, then the white run of its "text".
inline constexpr Box richtext_box{8, 96, 224, 20};
// "edit" ("name"), holding "Ed", over a fill of its background colour.
inline constexpr Box edit_box{8, 120, 112, 20};
inline constexpr Rgb edit_background{0, 0, 0};
// "label_edit" ("search"): its "#edit" and the hint "Search" on the left 84 pixels, over a fill
// of the edit's background colour, the clear button (a fill) right of them while it is not empty.
inline constexpr Box label_edit_box{128, 120, 104, 20};
inline constexpr Box label_edit_clear{216, 124, 12, 12};
inline constexpr Rgb label_edit_clear_fill{220, 60, 60};

// "vlist" ("list"): rows of the template "row", row_height tall, list_count of them; row i shows
// row_fill with a "level" bar (row_bar) of (i + 1) / list_count of the width less the row's last
// line, which stays the backdrop.
inline constexpr Box vlist_box{8, 148, 160, 120};
inline constexpr int row_height = 12;
inline constexpr int list_count = 20;
inline constexpr Rgb row_fill{40, 40, 88};
inline constexpr Rgb row_bar{120, 200, 255};

// "button" ("next", captioned "Next"): opens the viewer's second form. Everything lies in the top
// 268 rows, which window mode still shows.
inline constexpr Box next_box{176, 148, 56, 28};
inline constexpr Rgb next_normal{60, 120, 60};

// The nodes that draw text, compared with saved frames.
inline constexpr Box text_boxes[] = {button_box, text_box,       richtext_box,
                                     edit_box,   label_edit_box, next_box};

} // namespace every

// Writes the skin file at the host path, its pictures beside it.
void write_skin(const std::filesystem::path& file);

} // namespace test::fixture
