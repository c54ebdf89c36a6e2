// The shapes the skin's art is made of, in canvas pixels: rectangles with round corners, circles,
// rings and their sectors, round-ended strokes, polygons, and shapes combined from them.
#pragma once

#include "tools/skinart/canvas.h"

#include <utility>
#include <vector>

namespace skinart {

Shape rect(double left, double top, double right, double bottom);
Shape rounded(double left, double top, double right, double bottom, double radius);
Shape circle(double cx, double cy, double radius);
Shape ellipse(double cx, double cy, double rx, double ry);
// Between two radii; with angles (degrees, 0 = right, counter-clockwise as on paper, y up) only
// the sector from `from` to `to`.
Shape ring(double cx, double cy, double inner, double outer);
Shape arc(double cx, double cy, double inner, double outer, double from, double to);
// A stroke of the given width from (x0, y0) to (x1, y1), with round ends.
Shape line(double x0, double y0, double x1, double y1, double width);
// Inside by the even-odd rule.
Shape polygon(std::vector<std::pair<double, double>> points);

Shape either(Shape a, Shape b);
Shape both(Shape a, Shape b);
Shape except(Shape a, Shape cut);

} // namespace skinart
