// The sdl backend against a real X server: a private Xvfb, the frame read back from the server.
#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/spawned_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr const char* xvfb_program = "/usr/bin/Xvfb";
constexpr const char* import_program = "/usr/bin/import";

// An X server of its own for the test: Xvfb picks a free display number and reports it.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The report goes to descriptor 3 of the server.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> words = {xvfb_program, "-displayfd", "3",         "-screen",
                                          "0",          "640x480x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, xvfb_program, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd entry{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&entry, 1, 15000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }

    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::optional<std::string>& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

// What the X server shows in the window of that name, read with ImageMagick's import.
std::optional<test::PngImage> capture_window(const std::string& display, const std::string& name,
                                             const std::filesystem::path& file) {
    std::filesystem::remove(file);
    test::SpawnedProcess capture(import_program,
                                 {"-display", display, "-window", name, file.string()});
    if (!capture.started() || capture.wait(30s) != 0) {
        return std::nullopt;
    }
    return test::read_png(file);
}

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
