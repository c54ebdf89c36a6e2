#include "tools/skinart/default_art.h"

#include "tools/skinart/canvas.h"
#include "tools/skinart/forms_art.h"
#include "tools/skinart/shapes.h"

#include <cmath>
#include <numbers>
#include <string>

namespace skinart {

namespace {

// What the pictures stand on, for flattening their edges.
constexpr Rgb wallpaper_matte{20, 38, 70};
constexpr Rgb lock_matte{14, 20, 38};
constexpr Rgb status_matte{10, 12, 20};
constexpr Rgb panel_matte{30, 42, 72};
constexpr Rgb track_matte{16, 22, 38};

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

// A shape drawn at `scale` times its size with its origin at (dx, dy).
Shape scaled(Shape shape, double scale, double dx = 0, double dy = 0) {
    return [=](double x, double y) { return shape((x - dx) / scale, (y - dy) / scale); };
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The head of an arrow running counter-clockwise round (cx, cy) at radius r, at angle a.
Shape arrow_head(double cx, double cy, double r, double a, double size) {
    const double px = cx + r * std::cos(radians(a));
    const double py = cy - r * std::sin(radians(a));
    const double nx = std::cos(radians(a));
    const double ny = -std::sin(radians(a));
    const double tx = -std::sin(radians(a));
    const double ty = -std::cos(radians(a));
    return polygon({{px + nx * size * 0.8, py + ny * size * 0.8},
                    {px - nx * size * 0.8, py - ny * size * 0.8},
                    {px + tx * size, py + ty * size}});
}

// The icons' glyphs, on a 40 x 40 grid.

Shape bell() {
    return either(
        either(circle(20, 17, 8), polygon({{12, 17}, {28, 17}, {31, 27}, {9, 27}})),
        either(rounded(8, 25.5, 32, 29, 1.5), either(circle(20, 31, 2.6), circle(20, 9, 2.2))));
}

Shape vibrating_phone() {
    Shape shape = except(rounded(15, 9, 25, 31, 2.5), rounded(17, 11.5, 23, 26.5, 1));
    for (const double side : {-1.0, 1.0}) {
        const double near = 20 + side * 8;
        const double far = 20 + side * 10.5;
        shape = either(shape, line(near, 13, far, 16.5, 1.9));
        shape = either(shape, line(far, 16.5, near, 20, 1.9));
        shape = either(shape, line(near, 20, far, 23.5, 1.9));
        shape = either(shape, line(far, 23.5, near, 27, 1.9));
    }
    return shape;
}

Shape handset() {
    const double cx = 27;
    const double cy = 13;
    const auto end = [&](double angle) {
        return circle(cx + 15 * std::cos(radians(angle)), cy - 15 * std::sin(radians(angle)), 4.6);
    };
    return either(arc(cx, cy, 12, 18, 160, 290), either(end(160), end(290)));
}

struct TileColours {
    Rgb top;
    Rgb bottom;
};

// A rounded tile with a drop shadow and a soft gloss on its upper half.
Canvas tile(TileColours colours) {
    Canvas canvas(40, 40);
    canvas.fill(rounded(1.5, 2.5, 39.5, 40, 9), black, 0.35);
    canvas.fill(rounded(1, 1, 39, 39, 9), vertical(1, colours.top, 39, colours.bottom));
    canvas.fill(both(rounded(1, 1, 39, 39, 9), ellipse(20, 4, 24, 16)), white, 0.12);
    return canvas;
}

Canvas glyph_tile(TileColours colours, const Shape& glyph, Rgb ink = white) {
    Canvas canvas = tile(colours);
    canvas.fill(glyph, ink);
    return canvas;
}

constexpr TileColours profile_colours{{245, 100, 130}, {190, 50, 85}};

// The popup menu, the About form and the gesture tutorial.

constexpr Rgb menu_ink{240, 244, 255};
constexpr Rgb menu_grey{106, 118, 148};
constexpr TileColours grey_tile{{112, 120, 140}, {76, 82, 102}};

// Behind a pressed row or button.
Canvas row_highlight() {
    Canvas canvas(32, 32);
    canvas.fill(rounded(0, 0, 32, 32, 6), vertical(0, Rgb{78, 118, 196}, 32, Rgb{52, 86, 160}));
    return canvas;
}

Canvas tick(bool enabled) {
    Canvas canvas(16, 16);
    canvas.fill(circle(8, 8, 7.6), enabled ? vertical(0, Rgb{90, 215, 125}, 16, Rgb{30, 150, 75})
                                           : solid(Rgb{70, 80, 104}));
    canvas.fill(either(line(4.4, 8.3, 7, 10.9, 2), line(7, 10.9, 11.8, 5.2, 2)),
                enabled ? white : Rgb{130, 140, 162});
    return canvas;
}

// The title bar of the full-screen forms, stretched across them.
Canvas title_bar() {
    Canvas canvas(4, 32);
    canvas.fill(rect(0, 0, 4, 32), vertical(0, Rgb{40, 50, 78}, 31, Rgb{12, 16, 30}));
    canvas.fill(rect(0, 31, 4, 32), Rgb{112, 142, 204});
    return canvas;
}

// A profile glyph on a small tile, for the rows of the profile menu.
Canvas profile_row_glyph(const Shape& glyph, bool slashed, bool enabled) {
    Canvas canvas(24, 24);
    const TileColours colours = enabled ? profile_colours : grey_tile;
    const Shape body = rounded(0.5, 0.5, 23.5, 23.5, 5.5);
    canvas.fill(body, vertical(0, colours.top, 24, colours.bottom));
    const Rgb ink = enabled ? white : Rgb{176, 182, 196};
    canvas.fill(scaled(glyph, 0.6), ink);
    if (slashed) {
        canvas.fill(both(body, scaled(line(8, 8, 32, 32, 6.5), 0.6)), colours.bottom);
        canvas.fill(scaled(line(9, 9, 31, 31, 3), 0.6), ink);
    }
    return canvas;
}

// The glyphs of the four buttons, in a ring each: the sign of about, help, minimize and exit.
Shape about_sign() {
    return either(circle(10, 6, 1.5), line(10, 9.2, 10, 14.4, 2.4));
}

Shape help_sign() {
    Shape sign = arc(10, 7.8, 2.2, 4.2, -60, 180);
    sign = either(sign, line(12.1, 10, 10, 11.8, 2));
    return either(sign, circle(10, 14.8, 1.4));
}

Shape minimize_sign() {
    return either(either(line(6.6, 7.6, 10, 11, 2.2), line(10, 11, 13.4, 7.6, 2.2)),
                  line(6.5, 14, 13.5, 14, 2));
}

Shape exit_sign() {
    return either(arc(10, 10.6, 3.6, 5.4, 125, 55), line(10, 4.4, 10, 10, 2));
}

Canvas button_glyph(const Shape& sign, bool enabled) {
    Canvas canvas(20, 20);
    canvas.fill(either(ring(10, 10, 8, 9.6), sign), enabled ? menu_ink : menu_grey);
    return canvas;
}

// The flame on the hearth, the product's emblem.
Shape flame(double cx, double base, double height) {
    const double r = height * 0.3;
    return either(circle(cx, base - r, r), polygon({{cx - r * 0.98, base - r * 1.2},
                                                    {cx + r * 0.2, base - height},
                                                    {cx + r * 0.98, base - r * 1.2}}));
}

Canvas emblem() {
    Canvas canvas(64, 64);
    canvas.fill(rounded(2, 4, 62, 64, 14), black, 0.35);
    const Shape body = rounded(2, 2, 62, 62, 14);
    canvas.fill(body, vertical(2, Rgb{255, 170, 60}, 62, Rgb{215, 95, 20}));
    canvas.fill(both(body, ellipse(32, 8, 38, 24)), white, 0.12);
    canvas.fill(either(line(13, 30, 32, 13, 4.5), line(32, 13, 51, 30, 4.5)), white);
    canvas.fill(except(rounded(17, 28, 47, 52, 3), rect(21, 28, 43, 48.5)), white);
    canvas.fill(flame(32, 47, 18), Rgb{255, 236, 150});
    canvas.fill(flame(32, 47, 9), white);
    return canvas;
}

// The maker's mark on a light pill: three rings linked.
Canvas maker_logo() {
    Canvas canvas(96, 32);
    canvas.fill(rounded(0, 0, 96, 32, 16), Rgb{112, 142, 204});
    canvas.fill(rounded(1.5, 1.5, 94.5, 30.5, 14.5),
                vertical(0, Rgb{248, 250, 254}, 32, Rgb{206, 214, 232}));
    const Rgb rings[] = {{40, 86, 170}, {230, 110, 40}, {40, 160, 100}};
    for (int i = 0; i < 3; ++i) {
        canvas.fill(ring(34 + i * 14, 16, 6, 9), rings[i]);
    }
    return canvas;
}

Canvas tip_glyph() {
    Canvas canvas(24, 24);
    canvas.fill(circle(12, 9.5, 7), radial(10, 7.5, 8, Rgb{255, 244, 170}, Rgb{245, 185, 50}));
    canvas.fill(rounded(8.5, 15.5, 15.5, 21.5, 1.5), Rgb{190, 198, 214});
    canvas.fill(rect(8.5, 18, 15.5, 19), Rgb{120, 130, 150});
    return canvas;
}

Canvas menus_file() {
    Canvas sheet(256, 140);
    sheet.paste(row_highlight().flattened(panel_matte), 0, 0);
    sheet.paste(tick(true).flattened(panel_matte), 32, 0);
    sheet.paste(tick(false).flattened(panel_matte), 48, 0);
    for (int enabled = 1; enabled >= 0; --enabled) {
        const int x = enabled ? 0 : 72;
        sheet.paste(profile_row_glyph(bell(), false, enabled).flattened(panel_matte), x, 32);
        sheet.paste(profile_row_glyph(vibrating_phone(), false, enabled).flattened(panel_matte),
                    x + 24, 32);
        sheet.paste(profile_row_glyph(bell(), true, enabled).flattened(panel_matte), x + 48, 32);
    }
    const Shape signs[] = {about_sign(), help_sign(), minimize_sign(), exit_sign()};
    for (int i = 0; i < 4; ++i) {
        sheet.paste(button_glyph(signs[i], true).flattened(panel_matte), i * 20, 56);
        sheet.paste(button_glyph(signs[i], false).flattened(panel_matte), 80 + i * 20, 56);
    }
    sheet.paste(emblem().flattened(wallpaper_matte), 0, 76);
    sheet.paste(maker_logo().flattened(wallpaper_matte), 64, 76);
    sheet.paste(tip_glyph().flattened(wallpaper_matte), 160, 76);
    sheet.paste(title_bar(), 188, 76); // opaque: it stands on nothing
    return sheet;
}

// An arrow head at (x, y) pointing along (dx, dy), a unit vector.
Shape head(double x, double y, double dx, double dy, double size) {
    return polygon({{x + dx * size, y + dy * size},
                    {x - dy * size * 0.75, y + dx * size * 0.75},
                    {x + dy * size * 0.75, y - dx * size * 0.75}});
}

// The tutorial's cards: a panel with the stroke to draw, its start marked by a dot.
Canvas gesture_card() {
    Canvas canvas(160, 64);
    canvas.fill(rounded(0, 0, 160, 64, 10), Rgb{112, 142, 204});
    canvas.fill(rounded(1.5, 1.5, 158.5, 62.5, 8.5), panel_matte);
    return canvas;
}

constexpr Rgb stroke_start{255, 170, 60};

// Up from the lower left, over the top and down on the right.
Canvas arc_gesture() {
    Canvas canvas = gesture_card();
    const double cx = 80;
    const double cy = 74;
    const double r = 60;
    canvas.fill(arc(cx, cy, r - 1.6, r + 1.6, 28, 152), white);
    const double end = radians(28);
    canvas.fill(
        head(cx + r * std::cos(end), cy - r * std::sin(end), std::sin(end), std::cos(end), 7),
        white);
    canvas.fill(circle(cx + r * std::cos(radians(152)), cy - r * std::sin(radians(152)), 4.5),
                stroke_start);
    return canvas;
}

// Down and to the left, up and to the left, up and to the right, down and to the right.
Canvas close_gesture() {
    Canvas canvas = gesture_card();
    const double points[][2] = {{112, 46}, {84, 56}, {46, 32}, {84, 8}, {114, 20}};
    Shape stroke = line(points[0][0], points[0][1], points[1][0], points[1][1], 3.2);
    for (int i = 1; i < 4; ++i) {
        stroke = either(stroke,
                        line(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], 3.2));
    }
    canvas.fill(stroke, white);
    const double dx = points[4][0] - points[3][0];
    const double dy = points[4][1] - points[3][1];
    const double length = std::hypot(dx, dy);
    canvas.fill(head(points[4][0], points[4][1], dx / length, dy / length, 7), white);
    canvas.fill(circle(points[0][0], points[0][1], 4.5), stroke_start);
    return canvas;
}

Canvas gestures_file() {
    Canvas sheet(160, 128);
    sheet.paste(arc_gesture().flattened(wallpaper_matte), 0, 0);
    sheet.paste(close_gesture().flattened(wallpaper_matte), 0, 64);
    return sheet;
}

Canvas plus_icon() {
    return glyph_tile({{255, 170, 60}, {225, 105, 20}},
                      either(line(20, 10, 20, 30, 6), line(10, 20, 30, 20, 6)));
}

Canvas task_icon() {
    const TileColours colours{{120, 132, 165}, {70, 80, 112}};
    Canvas canvas = tile(colours);
    canvas.fill(rounded(15, 8, 32, 21, 2.5), white, 0.5);
    canvas.fill(rounded(11.5, 12, 28.5, 25, 2.5), white, 0.75);
    canvas.fill(rounded(8, 16, 25, 31, 2.5), white);
    canvas.fill(both(rounded(8, 16, 25, 31, 2.5), rect(0, 0, 40, 19.5)), Rgb{150, 165, 200});
    return canvas;
}

// The battery's fill is a node of the skin, drawn into the outline's inside (10..28, 16..24).
Canvas battery_icon() {
    return glyph_tile({{74, 96, 84}, {34, 46, 40}},
                      either(except(rounded(7, 13, 31, 27, 3), rounded(9, 15, 29, 25, 1.5)),
                             rounded(31, 17, 34.5, 23, 1)));
}

// The load is a text of the skin over the chip's body.
Canvas memory_icon() {
    Shape pins = rect(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        const double x = 9.5 + i * 4.6;
        pins = either(pins, either(rect(x, 7, x + 2.4, 11), rect(x, 29, x + 2.4, 33)));
    }
    return glyph_tile({{165, 115, 225}, {100, 60, 170}},
                      either(except(rounded(5, 10, 35, 30, 3.5), rounded(7, 12, 33, 28, 2)), pins));
}

Canvas phone_icon() {
    return glyph_tile({{90, 210, 110}, {30, 150, 70}}, handset());
}

Canvas email_icon() {
    const TileColours colours{{80, 160, 245}, {30, 100, 205}};
    Canvas canvas = glyph_tile(colours, rounded(7, 11, 33, 29, 2.5));
    canvas.fill(either(line(8.5, 12.5, 20, 21, 2.2), line(20, 21, 31.5, 12.5, 2.2)),
                Rgb{50, 125, 220});
    return canvas;
}

Canvas sms_icon() {
    const TileColours colours{{50, 200, 200}, {20, 135, 150}};
    Canvas canvas = glyph_tile(
        colours, either(rounded(7, 9, 33, 27, 6), polygon({{12, 24}, {10.5, 33}, {20, 26}})));
    for (const double x : {14.0, 20.0, 26.0}) {
        canvas.fill(circle(x, 18, 2.1), Rgb{30, 160, 170});
    }
    return canvas;
}

// The weekday (in the red head) and the day of the month are texts of the skin.
Canvas calendar_icon() {
    Canvas canvas(40, 40);
    const Shape body = rounded(1, 1, 39, 39, 9);
    canvas.fill(rounded(1.5, 2.5, 39.5, 40, 9), black, 0.35);
    canvas.fill(body, vertical(1, Rgb{252, 252, 252}, 39, Rgb{218, 220, 228}));
    canvas.fill(both(body, rect(0, 0, 40, 13)),
                vertical(1, Rgb{240, 85, 70}, 13, Rgb{200, 40, 40}));
    canvas.fill(rect(4, 13, 36, 14), Rgb{160, 30, 30}, 0.6);
    return canvas;
}

Shape sync_arrows() {
    Shape shape = either(arc(20, 20, 8, 11, 40, 165), arc(20, 20, 8, 11, 220, 345));
    shape = either(shape, arrow_head(20, 20, 9.5, 165, 4.5));
    return either(shape, arrow_head(20, 20, 9.5, 345, 4.5));
}

Canvas sync_off_icon() {
    return glyph_tile({{150, 152, 162}, {90, 92, 104}}, sync_arrows(), Rgb{225, 228, 235});
}

Canvas sync_on_icon() {
    return glyph_tile({{70, 200, 130}, {20, 140, 85}}, sync_arrows());
}

Canvas ring_icon() {
    return glyph_tile(profile_colours, bell());
}

Canvas vibrate_icon() {
    return glyph_tile(profile_colours, vibrating_phone());
}

Canvas silent_icon() {
    Canvas canvas = glyph_tile(profile_colours, bell());
    canvas.fill(both(rounded(1, 1, 39, 39, 9), line(8, 8, 32, 32, 6.5)), Rgb{215, 75, 105});
    canvas.fill(line(9, 9, 31, 31, 3), white);
    return canvas;
}

// The time is a text of the skin over the face.
Canvas clock_icon() {
    Canvas canvas = tile({{70, 74, 92}, {28, 30, 42}});
    canvas.fill(ring(20, 20, 14.5, 16), white, 0.3);
    return canvas;
}

Canvas camera_icon() {
    const TileColours colours{{100, 110, 128}, {45, 50, 62}};
    Canvas canvas =
        glyph_tile(colours, either(rounded(6, 13, 34, 31, 3), rounded(14, 9, 25, 15, 2)));
    canvas.fill(circle(20, 22, 6.8), Rgb{55, 60, 72});
    canvas.fill(circle(20, 22, 4.3), radial(18.5, 20.5, 5, Rgb{150, 200, 250}, Rgb{50, 90, 160}));
    canvas.fill(circle(18.3, 20.3, 1.2), white);
    canvas.fill(circle(29.5, 16.5, 1.3), Rgb{255, 170, 60});
    return canvas;
}

Canvas browser_icon() {
    const Shape globe = circle(20, 20, 11.2);
    Shape lines =
        either(ring(20, 20, 10, 12), except(ellipse(20, 20, 5.8, 11), ellipse(20, 20, 3.9, 9.6)));
    lines = either(lines, both(globe, rect(8, 19.1, 32, 20.9)));
    lines = either(lines, both(globe, either(rect(8, 13.6, 32, 15.2), rect(8, 24.8, 32, 26.4))));
    return glyph_tile({{70, 145, 235}, {20, 80, 175}}, lines);
}

// Behind a shortcut's own icon.
Canvas link_tile() {
    return tile({{120, 140, 172}, {72, 86, 118}});
}

// Behind a pressed icon, drawn half transparent.
Canvas halo() {
    Canvas canvas(48, 48);
    canvas.fill(rounded(0, 0, 48, 48, 12),
                radial(24, 24, 34, Rgb{255, 255, 255}, Rgb{150, 180, 230}));
    return canvas;
}

Canvas icons_file() {
    Canvas sheet(320, 128);
    const Canvas first_row[] = {plus_icon(),  task_icon(),  battery_icon(), memory_icon(),
                                phone_icon(), email_icon(), sms_icon(),     calendar_icon()};
    const Canvas second_row[] = {sync_off_icon(), sync_on_icon(), ring_icon(),   vibrate_icon(),
                                 silent_icon(),   clock_icon(),   camera_icon(), browser_icon()};
    for (int i = 0; i < 8; ++i) {
        sheet.paste(first_row[i].flattened(wallpaper_matte), i * 40, 0);
        sheet.paste(second_row[i].flattened(wallpaper_matte), i * 40, 40);
    }
    sheet.paste(halo().flattened(wallpaper_matte), 0, 80);
    sheet.paste(link_tile().flattened(wallpaper_matte), 48, 80);
    return sheet;
}

// The small pictures: badges, page dots, the status row's and the connection glyphs.

Canvas delete_badge() {
    Canvas canvas(18, 18);
    canvas.fill(circle(9, 9, 8.6), white);
    canvas.fill(circle(9, 9, 7), vertical(2, Rgb{235, 70, 65}, 16, Rgb{170, 20, 25}));
    canvas.fill(either(line(6, 6, 12, 12, 2.3), line(12, 6, 6, 12, 2.3)), white);
    return canvas;
}

Canvas dot(bool current) {
    Canvas canvas(8, 8);
    canvas.fill(circle(4, 4, current ? 3.6 : 3), current ? white : Rgb{110, 132, 175});
    return canvas;
}

Canvas wifi() {
    Canvas canvas(16, 16);
    canvas.fill(either(either(arc(8, 13.5, 9.6, 11.8, 45, 135), arc(8, 13.5, 5.4, 7.6, 45, 135)),
                       circle(8, 13.5, 2)),
                white);
    return canvas;
}

Canvas bluetooth() {
    Canvas canvas(16, 16);
    canvas.fill(circle(8, 8, 7.6), vertical(0, Rgb{60, 135, 235}, 16, Rgb{25, 85, 195}));
    Shape rune = line(8, 2.8, 8, 13.2, 1.5);
    rune = either(rune, either(line(8, 2.8, 11.2, 5.6, 1.5), line(11.2, 5.6, 5, 10.8, 1.5)));
    rune = either(rune, either(line(8, 13.2, 11.2, 10.4, 1.5), line(11.2, 10.4, 5, 5.2, 1.5)));
    canvas.fill(rune, white);
    return canvas;
}

Canvas status_glyph(const Shape& glyph) {
    Canvas canvas(16, 16);
    canvas.fill(scaled(glyph, 0.42, -0.4, -0.4), white);
    return canvas;
}

Canvas status_silent() {
    Canvas canvas = status_glyph(bell());
    canvas.fill(scaled(line(8, 8, 32, 32, 7), 0.42, -0.4, -0.4), status_matte);
    canvas.fill(scaled(line(9, 9, 31, 31, 3.6), 0.42, -0.4, -0.4), white);
    return canvas;
}

// The level is a node of the skin, drawn into the outline's inside (4..21, 5..9).
Canvas status_battery() {
    Canvas canvas(28, 14);
    canvas.fill(either(except(rounded(1, 2, 24, 12, 2), rounded(2.5, 3.5, 22.5, 10.5, 1)),
                       rect(24, 5, 26.5, 9)),
                white);
    return canvas;
}

Canvas signal(bool lit) {
    Canvas canvas(20, 14);
    for (int i = 0; i < 5; ++i) {
        canvas.fill(rect(1 + i * 4, 11 - (i + 1) * 2, 4 + i * 4, 13),
                    lit ? white : Rgb{80, 88, 108});
    }
    return canvas;
}

Canvas count_badge() {
    Canvas canvas(20, 16);
    canvas.fill(rounded(0, 0, 20, 16, 8), white);
    canvas.fill(rounded(1.5, 1.5, 18.5, 14.5, 6.5),
                vertical(1, Rgb{240, 75, 65}, 15, Rgb{185, 25, 30}));
    return canvas;
}

Canvas small_file() {
    Canvas sheet(202, 18);
    sheet.paste(delete_badge().flattened(wallpaper_matte), 0, 0);
    sheet.paste(dot(false).flattened(wallpaper_matte), 18, 0);
    sheet.paste(dot(true).flattened(wallpaper_matte), 26, 0);
    sheet.paste(wifi().flattened(lock_matte), 34, 0);
    sheet.paste(bluetooth().flattened(lock_matte), 50, 0);
    sheet.paste(status_glyph(bell()).flattened(status_matte, 0.3), 66, 0);
    sheet.paste(status_glyph(vibrating_phone()).flattened(status_matte, 0.3), 82, 0);
    sheet.paste(status_silent().flattened(status_matte, 0.3), 98, 0);
    sheet.paste(status_battery().flattened(status_matte), 114, 0);
    sheet.paste(signal(false).flattened(status_matte), 142, 0);
    sheet.paste(signal(true).flattened(status_matte), 162, 0);
    sheet.paste(count_badge().flattened(wallpaper_matte), 182, 0);
    return sheet;
}

// Buttons, the unlock slider, the hint's panel and the status row's strip.

Canvas button(bool pressed) {
    Canvas canvas(48, 24);
    canvas.fill(rounded(0, 0, 48, 24, 6), Rgb{125, 155, 215});
    canvas.fill(rounded(1, 1, 47, 23, 5),
                pressed ? vertical(1, Rgb{40, 65, 120}, 23, Rgb{72, 108, 175})
                        : vertical(1, Rgb{85, 125, 195}, 23, Rgb{45, 75, 140}));
    if (!pressed) {
        canvas.fill(rect(6, 1.5, 42, 2.5), white, 0.3);
    }
    return canvas;
}

Canvas slider_track() {
    Canvas canvas(48, 44);
    canvas.fill(rounded(0, 0, 48, 44, 22), Rgb{62, 74, 104});
    canvas.fill(rounded(1.5, 1.5, 46.5, 42.5, 20.5),
                vertical(2, Rgb{8, 12, 22}, 42, Rgb{28, 34, 54}));
    return canvas;
}

Canvas slider_knob(bool pressed) {
    Canvas canvas(60, 40);
    canvas.fill(rounded(0, 0, 60, 40, 13),
                pressed ? vertical(0, Rgb{205, 228, 255}, 40, Rgb{135, 172, 232})
                        : vertical(0, Rgb{248, 250, 253}, 40, Rgb{186, 195, 214}));
    const Rgb ink = pressed ? Rgb{40, 80, 150} : Rgb{72, 92, 132};
    canvas.fill(either(line(22, 12.5, 29.5, 20, 3.2), line(29.5, 20, 22, 27.5, 3.2)), ink);
    canvas.fill(either(line(31, 12.5, 38.5, 20, 3.2), line(38.5, 20, 31, 27.5, 3.2)), ink, 0.55);
    return canvas;
}

Canvas hint_panel() {
    Canvas canvas(32, 32);
    canvas.fill(rounded(0, 0, 32, 32, 10), Rgb{112, 142, 204});
    // Flat inside: the stretch zone is repeated, so a gradient there would show bands.
    canvas.fill(rounded(1.5, 1.5, 30.5, 30.5, 8.5), Rgb{30, 42, 72});
    return canvas;
}

Canvas shade() {
    Canvas canvas(8, 8);
    canvas.fill(rect(0, 0, 8, 8), black);
    return canvas;
}

Canvas status_strip() {
    Canvas canvas(4, 24);
    canvas.fill(rect(0, 0, 4, 24), vertical(0, Rgb{34, 38, 54}, 23, Rgb{6, 8, 14}));
    canvas.fill(rect(0, 23, 4, 24), Rgb{72, 82, 106});
    return canvas;
}

Canvas controls_file() {
    Canvas sheet(168, 100);
    sheet.paste(button(false).flattened(panel_matte), 0, 0);
    sheet.paste(button(true).flattened(panel_matte), 48, 0);
    sheet.paste(slider_track().flattened(lock_matte), 0, 24);
    sheet.paste(slider_knob(false).flattened(track_matte), 48, 24);
    sheet.paste(slider_knob(true).flattened(track_matte), 108, 24);
    sheet.paste(hint_panel().flattened(Rgb{10, 19, 36}), 0, 68);
    sheet.paste(shade(), 32, 68);
    sheet.paste(status_strip(), 40, 68);
    return sheet;
}

// The contact frame: a placeholder portrait whose window (marked) shows the photo when there is
// one, and beside it the picture of a contact that cannot be shown.

Shape frame_window() {
    return rounded(3, 3, 37, 37, 5.5);
}

Canvas contact_frame(bool bad) {
    Canvas canvas(40, 40);
    canvas.fill(rounded(0, 0, 40, 40, 8), vertical(0, Rgb{238, 238, 244}, 40, Rgb{165, 172, 190}));
    canvas.fill(frame_window(), bad ? Rgb{112, 78, 84} : Rgb{118, 130, 152});
    const Shape figure = both(frame_window(), either(circle(20, 16, 7), ellipse(20, 37, 13, 10.5)));
    canvas.fill(figure, bad ? Rgb{168, 134, 140} : Rgb{200, 206, 218});
    if (bad) {
        canvas.fill(both(frame_window(), line(9, 31, 31, 9, 3)), Rgb{235, 90, 80});
    }
    return canvas;
}

bool frame_files(const std::filesystem::path& folder) {
    Canvas sheet(80, 40);
    sheet.paste(contact_frame(false).flattened(wallpaper_matte), 0, 0);
    sheet.paste(contact_frame(true).flattened(wallpaper_matte), 40, 0);
    Canvas window(80, 40);
    window.fill(frame_window(), white);
    return sheet.save(folder / "default_frame.png") &&
           window.coverage_mask().save(folder / "default_frame.mark.png");
}

// The full-screen pictures.

// A soft light: discs of falling radius, each adding a little of the colour, so that the light
// fades to nothing at the radius without an edge.
void glow(Canvas& canvas, double cx, double cy, double radius, Rgb colour, double strength) {
    constexpr int steps = 48;
    for (int k = 0; k < steps; ++k) {
        canvas.fill(circle(cx, cy, radius * (steps - k) / steps), colour, strength / steps);
    }
}

Canvas wallpaper() {
    Canvas canvas(240, 320);
    const Shape all = rect(0, 0, 240, 320);
    canvas.fill(all, vertical(0, Rgb{28, 54, 98}, 320, Rgb{8, 16, 34}));
    glow(canvas, 200, 30, 230, Rgb{70, 140, 180}, 0.55);
    glow(canvas, 20, 330, 170, Rgb{80, 56, 150}, 0.45);
    return canvas;
}

Canvas lock_screen() {
    Canvas canvas(240, 320);
    const Shape all = rect(0, 0, 240, 320);
    canvas.fill(all, vertical(0, Rgb{6, 8, 16}, 320, Rgb{18, 26, 48}));
    glow(canvas, 120, 96, 160, Rgb{50, 72, 120}, 0.6);
    return canvas;
}

} // namespace

bool draw_default_skin(const std::filesystem::path& folder) {
    return menus_file().save(folder / "default_menus.png") &&
           gestures_file().save(folder / "default_gestures.png") &&
           wallpaper().save(folder / "default_background.png", true) &&
           lock_screen().save(folder / "default_lock.png", true) &&
           icons_file().save(folder / "default_icons.png") &&
           small_file().save(folder / "default_small.png") &&
           controls_file().save(folder / "default_controls.png") && frame_files(folder) &&
           forms_file().save(folder / "default_forms.png");
}

} // namespace skinart
