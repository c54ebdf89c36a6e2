/*
 * Takes screenshots with ce-device while display_owner programs each show one frame, and compares
 * the saved PNG with the pattern computed from the seed. The seed tells which window was captured:
 * Second is in front after it starts, then First is brought forward from the test process.
 */
#include "ce/user/window.h"

#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Sets the headless screen's size and the size expected of the PNG, so the two cannot drift apart.
constexpr int width = 40;
constexpr int height = 30;

int screenshot(const std::vector<std::string>& words) {
    std::vector<std::string> args{"screenshot"};
    args.insert(args.end(), words.begin(), words.end());
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", args);
    EXPECT_TRUE(tool.started());
    return tool.wait(30s);
}

// Whether the file shows the pattern display_owner presents for the seed.
::testing::AssertionResult shows_pattern(const std::filesystem::path& file, unsigned seed) {
    auto image = test::read_png(file);
    if (!image) {
        return ::testing::AssertionFailure() << "no PNG";
    }
    // Checked before the loop, which indexes the pixels by these constants.
    if (image->width != width || image->height != height) {
        return ::testing::AssertionFailure() << image->width << "x" << image->height;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Must stay the same formula as in display_owner. With seed 11, pixel 1,0 is 2064 and
            // pixel 39,29 is 1254665 & 0xFFFF = 9481. Another seed below 65536 changes every
            // pixel.
            const auto expected =
                static_cast<std::uint16_t>((x * 2053u + y * 40503u + seed) & 0xFFFF);
            if (test::rgb565_of(image->pixels[static_cast<std::size_t>(y) * width + x]) !=
                expected) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Returns the first window with exactly this title, or null. The callback captures nothing, so the
// search travels through the LPARAM.
HWND window_titled(const std::u16string& title) {
    struct Search {
        std::u16string title;
        HWND found = nullptr;
    } search{title};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            // Holds 63 units and the terminator; a longer title would be cut and never match.
            char16_t text[64] = {};
            GetWindowTextW(window, text, 64);
            if (search.title == text) {
                search.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(ScreenshotCommand, SavesTheFrameOfTheDisplayInFront) {
    test::ScratchDevice device;
    test::ScopedEnv backend{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN",
                           std::to_string(width) + "x" + std::to_string(height) + "@96"};
    test::ScopedEnv screenshot_file{"CE_SCREENSHOT", std::nullopt};
    const auto file = device.host("Temp/front.png");

    EXPECT_EQ(screenshot({file.string()}), 1) << "no display has shown a frame yet";
    EXPECT_FALSE(std::filesystem::exists(file));

    test::SpawnedProcess first(test::test_program("display_owner"), {"First", "11"});
    // Waiting for the line ensures that the frame is shown, and that First is up before Second
    // starts.
    ASSERT_EQ(first.read_line(20s), "presented");
    test::SpawnedProcess second(test::test_program("display_owner"), {"Second", "5000"});
    ASSERT_EQ(second.read_line(20s), "presented");

    // The second window came to the front when it was made.
    ASSERT_EQ(screenshot({file.string()}), 0);
    EXPECT_TRUE(shows_pattern(file, 5000));

    HWND back = window_titled(u"First");
    ASSERT_NE(back, nullptr);
    // First presents only once, so the capture must come from the frame it showed earlier, not
    // from a new one.
    ASSERT_TRUE(SetForegroundWindow(back));
    ASSERT_EQ(screenshot({file.string()}), 0);
    EXPECT_TRUE(shows_pattern(file, 11));

    // A target that is no regular file is refused and stays what it is.
    const auto fifo = device.host("Temp/fifo");
    // Opening a fifo for writing blocks while nobody reads it, so a tool that simply opened its
    // target would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(screenshot({fifo.string()}), 1);
    // symlink_status looks at the entry itself, so a fifo replaced by a file or a link would show.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);

    EXPECT_EQ(screenshot({}), 2);
}

} // namespace
