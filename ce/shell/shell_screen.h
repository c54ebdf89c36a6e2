// The screen as the shell's bars see it: turned by the display's current orientation.
#pragma once

namespace ce {

struct ShellScreen {
    int width;
    int height;
    int dpi;
};

ShellScreen shell_screen();

// A length given for 96 dots per inch, at the screen's density.
int scaled_to_screen(int length_at_96_dpi);

} // namespace ce
