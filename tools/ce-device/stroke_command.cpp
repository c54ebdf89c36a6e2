// ce-device stroke: a whole pen stroke through a list of points.
#include "command.h"
#include "pen_input.h"

#include "ce/user/messages.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ce_device {
namespace {

// The largest distance, along either axis, between two moves of a stroke.
constexpr int move_step = 8;

int run(std::span<char*> args);

} // namespace

extern const Command stroke_command;
const Command stroke_command{
    "stroke", "draw a pen stroke through points",
    "stroke X1 Y1 X2 Y2 [X Y ...]\n\n"
    "A pen down at the first point, moves along straight lines through every further point (at\n"
    "most 8 pixels apart, each given point reached exactly) and a pen up at the last point, as\n"
    "'pen' puts them.",
    run};

namespace {

int run(std::span<char*> args) {
    // Two points are the minimum, and an odd count would leave an x without its y.
    if (args.size() < 4 || args.size() % 2 != 0) {
        return usage_error(stroke_command);
    }
    std::vector<PenPoint> points;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const auto x = parse_coordinate(args[i]);
        const auto y = parse_coordinate(args[i + 1]);
        if (!x || !y) {
            return usage_error(stroke_command);
        }
        // The whole list is parsed before the pen goes down, so a bad word late in it cannot leave
        // a stroke without its pen up.
        points.push_back({*x, *y});
    }
    // One object carries the entire stroke, so an unresponsive program in front costs a single
    // timeout instead of one for each move.
    PenInput pen;
    pen.put(WM_LBUTTONDOWN, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PenPoint from = points[i - 1];
        const PenPoint to = points[i];
        const int distance = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        // Rounds up, and gives a repeated point one move. From 0,0 to 20,5 the distance is 20 and
        // (20 + 7) / 8 makes 3 steps: 6,1 then 13,3 then 20,5. Multiplying before dividing makes
        // the last step land exactly on the point.
        const int steps = std::max(1, (distance + move_step - 1) / move_step);
        for (int step = 1; step <= steps; ++step) {
            pen.put(WM_MOUSEMOVE, {from.x + (to.x - from.x) * step / steps,
                                   from.y + (to.y - from.y) * step / steps});
        }
    }
    pen.put(WM_LBUTTONUP, points.back());
    return 0;
}

} // namespace
} // namespace ce_device
