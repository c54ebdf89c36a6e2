// ce-device screenshot: saves the frame that the display in front shows as a PNG file.
#include "command.h"

#include "ce/display/frame_file.h"
#include "ce/display/screenshot.h"
#include "ce/user/window.h"

#include <cstdio>
#include <string>

namespace ce_device {
namespace {

int run(std::span<char*> args);

} // namespace

extern const Command screenshot_command;
const Command screenshot_command{
    "screenshot", "save the frame of the display in front as a PNG file",
    "screenshot FILE\n\n"
    "Saves the frame last presented by the display of the program whose window is in front;\n"
    "when that program has no display, the frame presented last by any program of the device.\n"
    "FILE is replaced whole (written beside it, then renamed); one that exists but is no regular\n"
    "file (a link, a device) is refused.",
    run};

namespace {

int run(std::span<char*> args) {
    if (args.size() != 1) {
        return usage_error(screenshot_command);
    }
    std::optional<ce::PublishedFrame> frame;
    if (HWND front = GetForegroundWindow()) {
        DWORD pid = 0;
        // A zero return means the window gave no process, for instance because it was destroyed
        // after the line above fetched it. The frame then stays empty.
        if (GetWindowThreadProcessId(front, &pid) != 0) {
            frame = ce::read_published_frame(static_cast<pid_t>(pid));
        }
    }
    // One fallback serves three cases: no window in front, a window whose process could not be
    // found, and a process without a published frame.
    if (!frame) {
        frame = ce::read_newest_published_frame();
    }
    if (!frame) {
        std::fprintf(stderr, "ce-device screenshot: no display of the device has shown a frame\n");
        return 1;
    }
    std::string failure;
    // The fourth argument is the length of a row in bytes. RGB565 takes two bytes per pixel, so a
    // frame 240 pixels wide has rows of 480 bytes.
    if (!ce::write_rgb565_png(args[0], frame->width, frame->height, frame->width * 2,
                              frame->pixels.data(), &failure)) {
        std::fprintf(stderr, "ce-device screenshot: cannot write %s: %s\n", args[0],
                     failure.c_str());
        return 1;
    }
    // The process is printed because the fallback may have picked a program other than the one in
    // front.
    std::printf("screenshot: %dx%d from process %d -> %s\n", frame->width, frame->height,
                static_cast<int>(frame->pid), args[0]);
    return 0;
}

} // namespace
} // namespace ce_device
