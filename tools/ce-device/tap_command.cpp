// ce-device tap: a pen down and up at one point.
#include "command.h"
#include "pen_input.h"

#include "ce/user/messages.h"

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command tap_command;
const Command tap_command{"tap", "tap the screen at one point",
                          "tap X Y\n\n"
                          "A pen down and a pen up at the screen position X Y, as 'pen' puts them.",
                          run};

namespace {

int run(std::span<char*> args) {
    if (args.size() != 2) {
        return usage_error(tap_command);
    }
    const auto x = parse_coordinate(args[0]);
    const auto y = parse_coordinate(args[1]);
    if (!x || !y) {
        return usage_error(tap_command);
    }
    PenInput pen;
    pen.put(WM_LBUTTONDOWN, {*x, *y});
    pen.put(WM_LBUTTONUP, {*x, *y});
    return 0;
}

} // namespace
} // namespace ce_device
