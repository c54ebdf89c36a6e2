// The framework's test program showing the fixture skin's forms, driven from outside as a user's
// device is: keys by `ce-device key`, frames saved by `ce-device screenshot`, each compared pixel
// by pixel with the frame the forms must make. Headless, and under a private X server with the
// sdl display.
#include "ce/display/frame_file.h"
#include "skin_ui/raster/dim_op.h"
#include "skin_ui/raster/rgb565.h"
#include "tests/support/fixture_skin.h"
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
namespace fixture = test::fixture;

constexpr const char* skin_path = "\\Program Files\\Hearthpane\\skins\\bin\\fixture.skin";

std::uint16_t pixel_of(const fixture::Rgb& colour) {
    return rgb565(colour.red, colour.green, colour.blue);
}

// A whole frame as the forms must draw it.
class ExpectedFrame {
public:
    explicit ExpectedFrame(const fixture::Rgb& colour)
        : pixels_(static_cast<std::size_t>(fixture::screen_width) * fixture::screen_height,
                  pixel_of(colour)) {}

    ExpectedFrame& box(const fixture::Box& box, const fixture::Rgb& colour) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) {
                pixels_[index(x, y)] = pixel_of(colour);
            }
        }
        return *this;
    }
    ExpectedFrame& dim(std::int32_t level) {
        DimOp(level).apply(pixels_.data(), pixels_.data() + pixels_.size());
        return *this;
    }
    std::uint16_t at(int x, int y) const { return pixels_[index(x, y)]; }

private:
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * fixture::screen_width + x;
    }
    std::vector<std::uint16_t> pixels_;
};

ExpectedFrame boxes_frame() {
    return ExpectedFrame(fixture::boxes_backdrop).box(fixture::boxes_box, fixture::node_colour);
}

::testing::AssertionResult shows(const std::optional<test::PngImage>& image,
                                 const ExpectedFrame& expected) {
    if (!image) {
        return ::testing::AssertionFailure() << "no picture";
    }
    if (image->width != fixture::screen_width || image->height != fixture::screen_height) {
        return ::testing::AssertionFailure() << image->width << "x" << image->height;
    }
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const std::uint16_t got =
                test::rgb565_of(image->pixels[static_cast<std::size_t>(y) * image->width + x]);
            if (got != expected.at(x, y) && wrong++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got) +
                        " for " + std::to_string(expected.at(x, y));
            }
        }
    }
    if (wrong != 0) {
        return ::testing::AssertionFailure() << wrong << " pixels differ, first " << first;
    }
    return ::testing::AssertionSuccess();
}

int device_tool(const std::vector<std::string>& args) {
    test::SpawnedProcess tool(std::filesystem::path(HP_BIN_DIR) / "ce-device", args);
    return tool.started() ? tool.wait(30s) : -1;
}

class FormViewer : public testing::Test {
protected:
    FormViewer() {
        fixture::write_skin(device.host("Program Files/Hearthpane/skins/bin/fixture.skin"));
    }

    void start() {
        viewer.emplace(test::test_program("form_viewer"),
                       std::vector<std::string>{skin_path, "boxes", "popup", "slide"});
        ASSERT_TRUE(viewer->started());
        ASSERT_EQ(viewer->read_line(60s), "ready");
        ASSERT_EQ(viewer->read_line(60s), "shown boxes");
    }
    // Presses the key and waits until the frames have come to rest with the form on top.
    void press(const std::string& key, const std::string& shown) {
        ASSERT_EQ(device_tool({"key", key}), 0);
        ASSERT_EQ(viewer->read_line(60s), "shown " + shown);
    }
    std::optional<test::PngImage> screenshot() {
        const auto file = device.host("Temp/shot.png");
        std::filesystem::remove(file);
        if (device_tool({"screenshot", file.string()}) != 0) {
            return std::nullopt;
        }
        return test::read_png(file);
    }

    test::ScratchDevice device;
    test::ScopedEnv screen{"CE_SCREEN", fixture::screen};
    test::ScopedEnv screenshot_file{"CE_SCREENSHOT", std::nullopt};
    std::optional<test::SpawnedProcess> viewer;
};

TEST_F(FormViewer, ShowsTheFormsOfTheSkinThroughPopupsAndTransitions) {
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    start();
    EXPECT_TRUE(shows(screenshot(), boxes_frame()));

    // The popup's panel over the form, dimmed to half.
    press("2", "popup");
    EXPECT_TRUE(shows(screenshot(),
                      boxes_frame().dim(128).box(fixture::popup_panel, fixture::node_colour)));
    press("Backspace", "boxes");
    EXPECT_TRUE(shows(screenshot(), boxes_frame()));

    // In and out again by the slide's transition.
    press("3", "slide");
    EXPECT_TRUE(shows(
        screenshot(),
        ExpectedFrame(fixture::slide_backdrop).box(fixture::slide_box, fixture::node_colour)));
    press("Backspace", "boxes");
    EXPECT_TRUE(shows(screenshot(), boxes_frame()));

    // A form pushed over the popup and removed again: the popup comes back over the form below.
    press("2", "popup");
    press("3", "slide");
    press("Backspace", "popup");
    EXPECT_TRUE(shows(screenshot(),
                      boxes_frame().dim(128).box(fixture::popup_panel, fixture::node_colour)));
}

TEST_F(FormViewer, AnIdleFormPresentsNoFrameForASecond) {
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    start();
    const auto at_rest = ce::read_published_frame(viewer->pid());
    ASSERT_TRUE(at_rest.has_value());
    std::this_thread::sleep_for(1s);
    const auto later = ce::read_published_frame(viewer->pid());
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->presented_at_ns, at_rest->presented_at_ns);
    // A key that changes nothing on screen still presents nothing; one that does, presents.
    ASSERT_EQ(device_tool({"key", "Backspace"}), 0);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ce::read_published_frame(viewer->pid())->presented_at_ns, at_rest->presented_at_ns);
    press("2", "popup");
    EXPECT_GT(ce::read_published_frame(viewer->pid())->presented_at_ns, at_rest->presented_at_ns);
}

TEST_F(FormViewer, OpensAndDrawsInAnXWindowWithTheSdlDisplay) {
    if (!std::filesystem::exists(test::xvfb_program)) {
        GTEST_SKIP() << "no Xvfb on this machine";
    }
    ASSERT_TRUE(std::filesystem::exists(test::import_program)) << "ImageMagick's import is needed";
    test::Xvfb server;
    ASSERT_TRUE(server.display()) << "Xvfb did not start";
    test::ScopedEnv x_display{"DISPLAY", *server.display()};
    test::ScopedEnv display{"CE_DISPLAY", "sdl"};
    start();
    press("2", "popup");
    const ExpectedFrame expected =
        boxes_frame().dim(128).box(fixture::popup_panel, fixture::node_colour);
    EXPECT_TRUE(shows(screenshot(), expected));

    // What the X server shows in the program's window; it may take a moment to be drawn.
    const auto file = device.host("Temp/x-window.png");
    std::optional<test::PngImage> window;
    for (int attempt = 0; attempt < 50; ++attempt) {
        window = test::capture_window(*server.display(), "FormViewer", file);
        if (window && shows(window, expected)) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(shows(window, expected));
    viewer.reset(); // before its X server goes
}

} // namespace
