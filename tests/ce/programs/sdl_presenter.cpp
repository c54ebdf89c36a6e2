// Presents one pattern through the display that CE_DISPLAY chooses, again every 50 ms, until it
// is ended. Prints "presented WIDTHxHEIGHT" after the first frame.
#include "ce/display/display.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main() {
    ce::DisplayConfig config{0, 0, 1, 1};
    auto display = ce::Display::Create(nullptr, config);
    if (!display) {
        std::printf("no display\n");
        return 1;
    }
    for (bool first = true;; first = false) {
        if (!display->begin_frame()) {
            return 1;
        }
        auto& back = display->back_buffer();
        // Stripes of the primaries and a gradient, so that a swapped channel or a shifted row
        // shows.
        for (int y = 0; y < back.height(); ++y) {
            for (int x = 0; x < back.width(); ++x) {
                const std::uint16_t primaries[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
                back.row(y)[x] = y < 16 ? primaries[(x / 9) % 4]
                                        : static_cast<std::uint16_t>(
                                              ((x % 32) << 11) | ((y % 64) << 5) | (31 - x % 32));
            }
        }
        if (!display->present(0)) {
            return 1;
        }
        if (first) {
            std::printf("presented %dx%d\n", back.width(), back.height());
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
