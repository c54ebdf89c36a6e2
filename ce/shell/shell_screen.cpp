#include "ce/shell/shell_screen.h"

#include "ce/display/display_orientation.h"
#include "ce/display/display_settings.h"

#include <utility>

namespace ce {

ShellScreen shell_screen() {
    const ScreenSize size = screen_size();
    ShellScreen screen{size.width, size.height, size.dpi};
    if (get_display_orientation() % 2 == 1) {
        std::swap(screen.width, screen.height);
    }
    return screen;
}

int scaled_to_screen(int length_at_96_dpi) {
    return length_at_96_dpi * screen_size().dpi / 96;
}

} // namespace ce
