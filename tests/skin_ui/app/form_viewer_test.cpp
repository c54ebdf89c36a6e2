// The framework's test program showing the fixture skin's forms, driven from outside as a user's
// device is: keys by `ce-device key`, the pen by `ce-device pen`, text by `ce-device type`, frames
// saved by `ce-device screenshot`, each compared pixel by pixel with the frame the forms must make.
// Headless, and under a private X server with the sdl display.
//
// Frames of the form "every" are computed from its boxes and colours except where text is drawn;
// there they are compared with frames saved under tests/skin_ui/app/form_viewer_frames. With
// HP_WRITE_FRAMES=1 the test saves its screenshots there instead (after checking everything else
// in them): look at each one before committing it.
#include "ce/display/frame_file.h"
#include "skin_ui/raster/dim_op.h"
#include "skin_ui/raster/rgb565.h"
#include "tests/support/fixture_skin.h"
#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"
#include "tests/support/xvfb.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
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
    ExpectedFrame& pixels(const fixture::Box& box,
                          const std::function<std::uint16_t(int x, int y)>& pixel) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) {
                pixels_[index(x, y)] = pixel(x - box.x, y - box.y);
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

// What the form "every" shows besides its text: the state its inputs left it in.
struct EveryState {
    double level = 0.0; // of the progress node
    bool pressed = false;
    int lamp = 0;
    int first_row = 0;
};

// The progress line's width at the level, as the node shares its width out.
int line_width(int width, double level) {
    const int share = static_cast<int>(width * level);
    return share < 1 ? 0 : share;
}

ExpectedFrame every_frame(const EveryState& state) {
    namespace every = fixture::every;
    ExpectedFrame frame(every::backdrop);
    frame.box(every::color_box, every::color_fill)
        .pixels(every::image_box, every::tile_pixel)
        .box(every::clip_shown, every::clip_fill);
    int x = every::htable_box.x;
    for (int i = 0; i < 3; ++i) {
        frame.box({x, every::htable_box.y, every::htable_widths[i], every::htable_box.height},
                  every::htable_fills[i]);
        x += every::htable_widths[i];
    }
    int y = every::vtable_box.y;
    for (int i = 0; i < 2; ++i) {
        frame.box({every::vtable_box.x, y, every::vtable_box.width, every::vtable_heights[i]},
                  every::vtable_fills[i]);
        y += every::vtable_heights[i];
    }
    const fixture::Box& bar = every::progress_box;
    frame.box(bar, every::progress_track)
        .box({bar.x, bar.y, line_width(bar.width, state.level), bar.height}, every::progress_line);
    frame.box(every::button_box, state.pressed ? every::button_pressed : every::button_normal);
    frame.box(every::multinode_box, every::multinode_states[state.lamp]);
    const fixture::Box& list = every::vlist_box;
    for (int k = 0; k * every::row_height < list.height; ++k) {
        const int row = state.first_row + k;
        const int top = list.y + k * every::row_height;
        const int level = line_width(list.width, static_cast<double>(row + 1) / every::list_count);
        frame.box({list.x, top, list.width, every::row_height - 1}, every::row_fill)
            .box({list.x, top, level, every::row_height - 1}, every::row_bar);
    }
    frame.box(every::next_box, every::next_normal);
    return frame;
}

bool in_text(int x, int y) {
    return std::any_of(std::begin(fixture::every::text_boxes), std::end(fixture::every::text_boxes),
                       [x, y](const fixture::Box& box) { return box.contains(x, y); });
}

std::filesystem::path saved_frame(const std::string& name) {
    return std::filesystem::path(HP_SOURCE_DIR) / "tests/skin_ui/app/form_viewer_frames" /
           (name + ".png");
}

bool writing_frames() {
    const char* value = std::getenv("HP_WRITE_FRAMES");
    return value != nullptr && std::string(value) == "1";
}

// The screenshot shows the computed frame outside the text boxes and the saved frame inside them.
::testing::AssertionResult shows_every(const std::optional<test::PngImage>& image,
                                       const ExpectedFrame& expected, const std::string& saved,
                                       bool windowed) {
    if (!image) {
        return ::testing::AssertionFailure() << "no picture";
    }
    // In window mode the frame is the window's, above the menu bar.
    if (image->width != fixture::screen_width ||
        (windowed ? image->height >= fixture::screen_height
                  : image->height != fixture::screen_height)) {
        return ::testing::AssertionFailure()
               << image->width << "x" << image->height << (windowed ? " windowed" : " direct");
    }
    std::optional<test::PngImage> text;
    if (!writing_frames()) {
        text = test::read_png(saved_frame(saved));
        if (!text || text->width != image->width || text->height != image->height) {
            return ::testing::AssertionFailure() << "no saved frame " << saved;
        }
    }
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * image->width + x;
            const std::uint16_t got = test::rgb565_of(image->pixels[i]);
            const bool text_pixel = in_text(x, y);
            if (text_pixel && !text) {
                continue;
            }
            const std::uint16_t want =
                text_pixel ? test::rgb565_of(text->pixels[i]) : expected.at(x, y);
            if (got != want && wrong++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got) +
                        " for " + std::to_string(want) + (text_pixel ? " (text)" : "");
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

// Lays a window of this process over the whole X screen for a moment and takes it away again,
// so that the windows below are exposed and must be drawn anew.
void cover_the_screen_for_a_moment() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* cover = SDL_CreateWindow("cover", 0, 0, 640, 480, SDL_WINDOW_BORDERLESS);
    ASSERT_NE(cover, nullptr) << SDL_GetError();
    SDL_Surface* surface = SDL_GetWindowSurface(cover);
    for (int i = 0; i < 10 && surface != nullptr; ++i) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 0));
        SDL_UpdateWindowSurface(cover);
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    SDL_DestroyWindow(cover);
    SDL_PumpEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

class FormViewer : public testing::Test {
protected:
    FormViewer() {
        fixture::write_skin(device.host("Program Files/Hearthpane/skins/bin/fixture.skin"));
    }

    void start(const std::vector<std::string>& forms = {"boxes", "popup", "slide"}) {
        std::vector<std::string> args{skin_path};
        args.insert(args.end(), forms.begin(), forms.end());
        viewer.emplace(test::test_program("form_viewer"), args);
        ASSERT_TRUE(viewer->started());
        ASSERT_EQ(viewer->read_line(60s), "ready");
        ASSERT_EQ(viewer->read_line(60s), "shown " + forms.front());
    }
    // Presses the key and waits until the frames have come to rest with the form on top.
    void press(const std::string& key, const std::string& shown) {
        ASSERT_EQ(device_tool({"key", key}), 0);
        ASSERT_EQ(viewer->read_line(60s), "shown " + shown);
    }
    // Reads the program's lines until this one; false when it does not come.
    bool read_until(const std::string& wanted) {
        for (;;) {
            const auto line = viewer->read_line(60s);
            if (!line) {
                ADD_FAILURE() << "no line \"" << wanted << "\"";
                return false;
            }
            if (*line == wanted) {
                return true;
            }
            if (line->rfind("shown ", 0) != 0) {
                ADD_FAILURE() << "unexpected line \"" << *line << "\" before \"" << wanted << "\"";
            }
        }
    }
    // One pen event at the box's centre, then the frames at rest.
    void pen_at(const std::string& action, const fixture::Box& box, const std::string& told = {}) {
        ASSERT_EQ(device_tool({"pen", action, std::to_string(box.x + box.width / 2),
                               std::to_string(box.y + box.height / 2)}),
                  0);
        if (!told.empty()) {
            read_until(told);
        }
        read_until("shown every");
    }
    // The screenshot of the form "every" checked as shows_every does; frames drawn through the
    // window may take a moment to reach it. With HP_WRITE_FRAMES=1 the screenshot is saved.
    void expect_every(const ExpectedFrame& expected, const std::string& saved,
                      bool windowed = false) {
        const auto file = device.host("Temp/shot.png");
        ::testing::AssertionResult result = ::testing::AssertionFailure();
        for (int attempt = 0; attempt < 20 && !result; ++attempt) {
            if (attempt > 0) {
                std::this_thread::sleep_for(100ms);
            }
            result = shows_every(screenshot(), expected, saved, windowed);
        }
        EXPECT_TRUE(result) << saved;
        // A frame saved for several states is saved from the first.
        if (result && writing_frames() && saved_names.insert(saved).second) {
            std::filesystem::create_directories(saved_frame(saved).parent_path());
            std::filesystem::copy_file(file, saved_frame(saved),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::optional<test::PngImage> screenshot() {
        const auto file = device.host("Temp/shot.png");
        std::filesystem::remove(file);
        if (device_tool({"screenshot", file.string()}) != 0) {
            return std::nullopt;
        }
        return test::read_png(file);
    }

    test::ScopedEnv font{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    test::ScratchDevice device;
    test::ScopedEnv screen{"CE_SCREEN", fixture::screen};
    test::ScopedEnv screenshot_file{"CE_SCREENSHOT", std::nullopt};
    std::optional<test::SpawnedProcess> viewer;
    std::set<std::string> saved_names;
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

TEST_F(FormViewer, ShowsEveryNodeTypeThroughPressesTapsAndTyping) {
    namespace every = fixture::every;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    start({"every", "popup"});
    EveryState state;
    expect_every(every_frame(state), "every");

    // The button held by the pen shows pressed; released on it, it clicks and the progress steps.
    pen_at("down", every::button_box, "press ok");
    state.pressed = true;
    expect_every(every_frame(state), "every-pressed");
    pen_at("up", every::button_box, "click ok");
    state.pressed = false;
    state.level = 0.25;
    expect_every(every_frame(state), "every");
    // Its bound key clicks it too.
    ASSERT_EQ(device_tool({"key", "Enter"}), 0);
    read_until("press ok");
    read_until("click ok");
    read_until("shown every");
    state.level = 0.5;
    expect_every(every_frame(state), "every");

    // A tap on the multinode's shown state steps it.
    pen_at("down", every::multinode_box);
    pen_at("up", every::multinode_box);
    state.lamp = 1;
    expect_every(every_frame(state), "every");

    // A tap on the third row: the viewer scrolls it to the top.
    const fixture::Box third_row{every::vlist_box.x, every::vlist_box.y + 2 * every::row_height,
                                 every::vlist_box.width, every::row_height};
    pen_at("down", third_row);
    pen_at("up", third_row, "row 2");
    state.first_row = 2;
    expect_every(every_frame(state), "every");

    // A press on the edit gives it the native control, drawn over the form in window mode (the
    // window's frame, above the menu bar); what is typed goes into the node.
    pen_at("down", every::edit_box);
    pen_at("up", every::edit_box);
    expect_every(every_frame(state), "every-editing", true);
    ASSERT_EQ(device_tool({"type", "it"}), 0);
    read_until("text name Edi");
    read_until("text name Edit");
    read_until("shown every");
    expect_every(every_frame(state), "every-typed", true);

    // The label edit: typing hides its hint and shows the clear button, which empties it again.
    const fixture::Box field{every::label_edit_box.x, every::label_edit_box.y, 84,
                             every::label_edit_box.height};
    pen_at("down", field);
    pen_at("up", field);
    ASSERT_EQ(device_tool({"type", "x"}), 0);
    read_until("text #edit x");
    read_until("shown every");
    expect_every(every_frame(state), "every-searching", true);
    pen_at("down", every::label_edit_clear);
    pen_at("up", every::label_edit_clear, "text #edit ");
    expect_every(every_frame(state), "every-cleared", true);

    // "next" opens the popup over the dimmed form: the form is hidden, its edit loses the control
    // and drawing is direct again; back from the popup the edit shows what was typed.
    pen_at("down", every::next_box, "press next");
    ASSERT_EQ(device_tool({"pen", "up", std::to_string(every::next_box.x + 4),
                           std::to_string(every::next_box.y + 4)}),
              0);
    read_until("click next");
    read_until("shown popup");
    expect_every(every_frame(state).dim(128).box(fixture::popup_panel, fixture::node_colour),
                 "every-under-popup");
    press("Backspace", "every");
    expect_every(every_frame(state), "every-typed-direct");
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
    test::ScopedEnv x_driver{"SDL_VIDEODRIVER", "x11"};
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

    // Covered and uncovered while it idles, the window shows its frame again.
    cover_the_screen_for_a_moment();
    for (int attempt = 0; attempt < 50; ++attempt) {
        window = test::capture_window(*server.display(), "FormViewer", file);
        if (window && shows(window, expected)) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(shows(window, expected)) << "after the window was exposed";
    viewer.reset(); // before its X server goes
}

TEST_F(FormViewer, DrawsEveryNodeTypeInAnXWindowWithTheSdlDisplay) {
    namespace every = fixture::every;
    if (!std::filesystem::exists(test::xvfb_program)) {
        GTEST_SKIP() << "no Xvfb on this machine";
    }
    ASSERT_TRUE(std::filesystem::exists(test::import_program)) << "ImageMagick's import is needed";
    test::Xvfb server;
    ASSERT_TRUE(server.display()) << "Xvfb did not start";
    test::ScopedEnv x_display{"DISPLAY", *server.display()};
    test::ScopedEnv x_driver{"SDL_VIDEODRIVER", "x11"};
    test::ScopedEnv display{"CE_DISPLAY", "sdl"};
    start({"every", "popup"});
    // What the X server shows in the program's window; it may take a moment to be drawn.
    const auto window_shows = [&](const std::string& saved, bool windowed) {
        const ExpectedFrame expected = every_frame({});
        const auto file = device.host("Temp/x-window.png");
        ::testing::AssertionResult result = ::testing::AssertionFailure();
        for (int attempt = 0; attempt < 50 && !result; ++attempt) {
            if (attempt > 0) {
                std::this_thread::sleep_for(100ms);
            }
            result = shows_every(test::capture_window(*server.display(), "FormViewer", file),
                                 expected, saved, windowed);
        }
        return result;
    };
    expect_every(every_frame({}), "every");
    EXPECT_TRUE(window_shows("every", false));

    // Window mode while the edit holds the native control, in the same X window.
    pen_at("down", every::edit_box);
    pen_at("up", every::edit_box);
    expect_every(every_frame({}), "every-editing", true);
    EXPECT_TRUE(window_shows("every-editing", true));
    ASSERT_EQ(device_tool({"type", "it"}), 0);
    read_until("text name Edi");
    read_until("text name Edit");
    read_until("shown every");
    expect_every(every_frame({}), "every-typed", true);
    viewer.reset(); // before its X server goes
}

} // namespace
