/*
 * Turns geometry into point tests: each function captures its parameters by value and returns a
 * predicate telling whether (x, y) is covered. The combining functions hold copies of their
 * operands, so nested shapes stay valid after the caller's locals are gone. Nothing is shared or
 * changed between calls, so points may be tested in any order.
 */
#include "tools/skinart/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skinart {

// The right and bottom edges are outside, so rectangles that share an edge don't overlap.
Shape rect(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape rounded(double left, double top, double right, double bottom, double radius) {
    return [=](double x, double y) {
        if (x < left || x >= right || y < top || y >= bottom) {
            return false;
        }
        // Nearest point of the rectangle shrunk by the radius; only near corners do both
        // coordinates differ. The radius must not exceed half of either side, or clamp's bounds
        // cross, which is undefined.
        const double cx = std::clamp(x, left + radius, right - radius);
        const double cy = std::clamp(y, top + radius, bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape circle(double cx, double cy, double radius) {
    return ellipse(cx, cy, radius, radius);
}

Shape ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1;
    };
}

Shape ring(double cx, double cy, double inner, double outer) {
    return [=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        return d >= inner && d <= outer;
    };
}

Shape arc(double cx, double cy, double inner, double outer, double from, double to) {
    return [=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        if (d < inner || d > outer) {
            return false;
        }
        // Canvas y grows downwards, so cy - y makes angles counter-clockwise.
        double angle = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi;
        const auto normal = [](double a) { return std::fmod(std::fmod(a, 360) + 360, 360); };
        // Measuring from the start lets a sector cross 0: from 350 to 20 spans 30, and a point at
        // 10 gives 20. A span of 360 wraps to 0, so full circles need ring.
        angle = normal(angle - from);
        return angle <= normal(to - from);
    };
}

Shape line(double x0, double y0, double x1, double y1, double width) {
    return [=](double x, double y) {
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        const double length = dx * dx + dy * dy;
        // Clamping to the segment makes the round ends; zero length yields a dot.
        const double t =
            length == 0 ? 0 : std::clamp(((x - x0) * dx + (y - y0) * dy) / length, 0.0, 1.0);
        const double px = x0 + t * dx - x;
        const double py = y0 + t * dy - y;
        return px * px + py * py <= width * width / 4;
    };
}

Shape polygon(std::vector<std::pair<double, double>> points) {
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The first test also ensures yj - yi is not zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape either(Shape a, Shape b) {
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}

Shape both(Shape a, Shape b) {
    return [=](double x, double y) { return a(x, y) && b(x, y); };
}

Shape except(Shape a, Shape cut) {
    return [=](double x, double y) { return a(x, y) && !cut(x, y); };
}

} // namespace skinart
