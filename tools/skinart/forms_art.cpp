#include "tools/skinart/forms_art.h"

#include "tools/skinart/shapes.h"

#include <cmath>
#include <numbers>

namespace skinart {

namespace {

// The lists' panel and the middle of the button face: what the pictures stand on.
constexpr Rgb panel_matte{30, 42, 72};
constexpr Rgb button_matte{65, 100, 168};

constexpr Rgb white{255, 255, 255};

// A green disc with a white check mark: a ticked row.
Canvas tick() {
    Canvas canvas(20, 20);
    canvas.fill(circle(10, 10, 9.2), vertical(1, Rgb{110, 220, 120}, 19, Rgb{40, 150, 70}));
    canvas.fill(either(line(5.6, 10.4, 8.6, 13.4, 2.4), line(8.6, 13.4, 14.4, 6.8, 2.4)), white);
    return canvas;
}

// Twelve spokes fading round the circle: a program asked to close.
Canvas spinner() {
    Canvas canvas(32, 32);
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6;
        const double c = std::cos(a);
        const double s = std::sin(a);
        // Faded by colour, not by opacity: faint pixels would be dropped as transparent.
        const double t = 0.25 + 0.75 * i / 11.0;
        const Rgb ink{panel_matte.r + (white.r - panel_matte.r) * t,
                      panel_matte.g + (white.g - panel_matte.g) * t,
                      panel_matte.b + (white.b - panel_matte.b) * t};
        canvas.fill(line(16 + 7 * c, 16 - 7 * s, 16 + 13 * c, 16 - 13 * s, 3), ink);
    }
    return canvas;
}

// The glyphs on a 20 x 20 grid.
Shape phone_glyph() {
    const double cx = 13.5;
    const double cy = 6.5;
    const auto end = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return circle(cx + 7.5 * std::cos(a), cy - 7.5 * std::sin(a), 2.4);
    };
    return either(arc(cx, cy, 6, 9, 160, 290), either(end(160), end(290)));
}

Shape mail_glyph() {
    return except(rounded(3, 5, 17, 15, 1.5),
                  either(line(4.2, 6.2, 10, 10.6, 1.4), line(10, 10.6, 15.8, 6.2, 1.4)));
}

Shape web_glyph() {
    Shape lines =
        either(ring(10, 10, 6, 7.4), except(ellipse(10, 10, 3.4, 6.6), ellipse(10, 10, 2.2, 5.8)));
    return either(lines, both(circle(10, 10, 6.6), rect(3, 9.4, 17, 10.6)));
}

Shape sms_glyph() {
    return either(rounded(3, 4, 17, 13, 3), polygon({{6, 12}, {5, 17}, {10, 12.5}}));
}

Canvas glyph(const Shape& shape, Rgb ink) {
    Canvas canvas(20, 20);
    canvas.fill(shape, ink);
    return canvas;
}

} // namespace

Canvas forms_file() {
    Canvas sheet(132, 40);
    sheet.paste(tick().flattened(panel_matte), 0, 0);
    sheet.paste(spinner().flattened(panel_matte), 20, 0);
    const Shape glyphs[] = {phone_glyph(), mail_glyph(), web_glyph(), sms_glyph()};
    for (int k = 0; k < 4; ++k) {
        sheet.paste(glyph(glyphs[k], Rgb{140, 175, 235}).flattened(panel_matte), 52 + 20 * k, 0);
        sheet.paste(glyph(glyphs[k], white).flattened(button_matte), 52 + 20 * k, 20);
    }
    return sheet;
}

} // namespace skinart
