// The sdl backend against a real X server: a private Xvfb, the frame read back from the server.
#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using test::capture_window;
using test::import_program;
using test::Xvfb;
using test::xvfb_program;

// The frame sdl_presenter shows for a display of that size.
bool shows_pattern(const test::PngImage& image, int width, int height) {
    if (image.width != width || image.height != height) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint16_t primaries[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
            const std::uint16_t expected =
                y < 16 ? primaries[(x / 9) % 4]
                       : static_cast<std::uint16_t>(((x % 32) << 11) | ((y % 64) << 5) |
                                                    (31 - x % 32));
            if (test::rgb565_of(image.pixels[static_cast<std::size_t>(y) * width + x]) !=
                expected) {
                return false;
            }
        }
    }
    return true;
}

TEST(SdlDisplay, PresentsTheBackBufferInAnXWindow) {
    if (!std::filesystem::exists(xvfb_program)) {
        GTEST_SKIP() << "no Xvfb on this machine";
    }
    ASSERT_TRUE(std::filesystem::exists(import_program)) << "ImageMagick's import is needed";
    test::ScratchDevice device;
    Xvfb server;
    ASSERT_TRUE(server.display()) << "Xvfb did not start";
    test::ScopedEnv x_display{"DISPLAY", *server.display()};
    test::ScopedEnv backend{"CE_DISPLAY", "sdl"};
    test::ScopedEnv screen{"CE_SCREEN", "48x36@96"};
    test::ScopedEnv screenshot{"CE_SCREENSHOT", std::nullopt};

    // The program presents the frame again and again; it runs SDL's X11 libraries in a
    // process of their own and is ended when the test is done.
    test::SpawnedProcess presenter(test::test_program("sdl_presenter"), {});
    ASSERT_TRUE(presenter.started());
    ASSERT_EQ(presenter.read_line(30s), "presented 36x48") << "orientation 1 turns the screen";

    const auto file = device.host("Temp/capture.png");
    bool matched = false;
    std::optional<test::PngImage> last;
    // The window may take a moment to be mapped and drawn.
    for (int attempt = 0; attempt < 50 && !matched; ++attempt) {
        last = capture_window(*server.display(), "device display", file);
        matched = last && shows_pattern(*last, 36, 48);
        if (!matched) {
            std::this_thread::sleep_for(100ms);
        }
    }
    ASSERT_TRUE(last) << "nothing could be read from the X server";
    EXPECT_TRUE(matched) << "the window shows " << last->width << "x" << last->height
                         << ", not the presented frame";
}

} // namespace
