// ce-device pen: one pen event, into the window in front and any journal hook.
#include "command.h"
#include "pen_input.h"

#include "ce/user/messages.h"

#include <cstring>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

// A const object at namespace scope has internal linkage by default; this declaration makes the
// definition below visible to other translation units. The handler is declared ahead of it because
// the initialiser takes its address.
extern const Command pen_command;
const Command pen_command{
    "pen", "put one pen event into the window in front",
    "pen down|move|up X Y\n\n"
    "Posts WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP at the screen position X Y to the window\n"
    "in front, as the device's input does; a journal hook sees it too, also when no window is in\n"
    "front.",
    run};

namespace {

// Every word is checked before anything is sent, so a bad coordinate leaves no event behind. For
// example, "down 10 20" becomes WM_LBUTTONDOWN at x 10, y 20.
int run(std::span<char*> args) {
    if (args.size() != 3) {
        return usage_error(pen_command);
    }
    UINT message = 0;
    if (std::strcmp(args[0], "down") == 0) {
        message = WM_LBUTTONDOWN;
    } else if (std::strcmp(args[0], "move") == 0) {
        message = WM_MOUSEMOVE;
    } else if (std::strcmp(args[0], "up") == 0) {
        message = WM_LBUTTONUP;
    } else {
        return usage_error(pen_command);
    }
    const auto x = parse_coordinate(args[1]);
    const auto y = parse_coordinate(args[2]);
    // This tests whether the values are present, not whether they are zero, so 0 0 is a valid
    // position.
    if (!x || !y) {
        return usage_error(pen_command);
    }
    PenInput pen;
    pen.put(message, {*x, *y});
    return 0;
}

} // namespace
} // namespace ce_device
