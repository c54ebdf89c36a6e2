// The real shell on a scratch device, started to its home form and driven by the pen through
// ce-device. Its published frames are compared with golden pictures pixel by pixel, leaving out
// the frame-time line the shell draws while its log is on.
#pragma once

#include "ce/display/frame_file.h"
#include "ce/display/screenshot.h"
#include "tests/shell/shell_device.h"
#include "tests/support/host_file.h"
#include "tests/support/png_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace shell_test {

// The icon page of the default skin at 480 x 640: the whole width below an 8-pixel border, four
// columns by four rows.
inline constexpr int page_top = 8;
inline constexpr int cell_width = 120;
inline constexpr int cell_height = 158;

// The frame-time line the shell draws over its frames while its log is on; it changes from frame
// to frame and is left out of every comparison.
inline constexpr int overlay_width = 160;
inline constexpr int overlay_height = 20;

struct Spot {
    int x, y;
};
// The middle of a slot of the page shown.
inline Spot slot_middle(int slot) {
    return {cell_width * (slot % 4) + cell_width / 2,
            page_top + cell_height * (slot / 4) + cell_height / 2};
}
// Inside the delete corner of a slot (its top right, 24 pixels square).
inline Spot slot_corner(int slot) {
    return {cell_width * (slot % 4) + cell_width - 10, page_top + cell_height * (slot / 4) + 10};
}

// The bytes of pages.db: an int32 count, then per icon its int32 page and two short strings, its
// type and its parameter.
struct Icon {
    int page;
    std::u16string type;
    std::u16string parameter = {};
};
inline std::string pages_bytes(const std::vector<Icon>& icons) {
    std::string bytes;
    const auto int32 = [&](int value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
        }
    };
    const auto text = [&](const std::u16string& value) {
        bytes.push_back(static_cast<char>(value.size()));
        for (char16_t unit : value) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
    };
    int32(static_cast<int>(icons.size()));
    for (const Icon& icon : icons) {
        int32(icon.page);
        text(icon.type);
        text(icon.parameter);
    }
    return bytes;
}

// The first page as the tests start it: five icons, one on the second row.
inline const std::vector<Icon> first_layout = {
    {0, u"plus"}, {0, u"task"}, {0, u"plus"}, {0, u"task"}, {0, u"plus"}};

// A part of the screen; the whole 480 x 640 unless told otherwise.
struct Area {
    int x = 0, y = 0, width = 480, height = 640;
};

// Pixels of the area that differ from the golden picture of it, outside the frame-time line.
inline std::size_t differing_pixels(const ce::PublishedFrame& frame, const test::PngImage& golden,
                                    Area area = {}) {
    if (area.x < 0 || area.y < 0 || area.x + area.width > frame.width ||
        area.y + area.height > frame.height || golden.width != area.width ||
        golden.height != area.height) {
        return static_cast<std::size_t>(-1);
    }
    std::size_t different = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const int frame_x = area.x + x;
            const int frame_y = area.y + y;
            if (frame_x < overlay_width && frame_y < overlay_height) {
                continue;
            }
            const std::uint16_t shown =
                frame.pixels[static_cast<std::size_t>(frame_y) * frame.width + frame_x];
            const std::uint32_t wanted =
                golden.pixels[static_cast<std::size_t>(y) * area.width + x];
            different += shown != test::rgb565_of(wanted) ? 1 : 0;
        }
    }
    return different;
}

// Golden pictures live in tests/shell/<golden_folder>/; with the environment variable
// `shots_variable` naming a folder, the frame last seen by each comparison is written there for
// a look at it or to become the golden picture.
class HomeScreenDevice : public ShellDevice {
protected:
    HomeScreenDevice(std::string golden_folder, std::string shots_variable)
        : golden_folder_(std::move(golden_folder))
        , shots_variable_(std::move(shots_variable)) {
        test::put_file(pages_file(), pages_bytes(first_layout));
    }

    std::filesystem::path pages_file() const {
        return device.host("Program Files/Hearthpane/pages.db");
    }
    std::string pages() const { return test::file_contents(pages_file()); }

    std::filesystem::path golden_file(const std::string& name) const {
        return std::filesystem::path(HP_SOURCE_DIR) / "tests/shell" / golden_folder_ /
               (name + ".png");
    }

    // Starts the shell with the start word and waits until its home form has been drawn and
    // come to rest.
    test::SpawnedProcess& start_home(const std::string& word = "run") {
        test::SpawnedProcess& shell = start_shell(word);
        EXPECT_TRUE(wait_for_log("WinMain 4\n")) << log();
        window_ = shell_window();
        EXPECT_NE(window_, nullptr);
        EXPECT_TRUE(eventually([&] { return ce::read_published_frame(shell.pid()).has_value(); }));
        wait_for_rest(shell);
        return shell;
    }
    // Until no frame was presented for half a second.
    static void wait_for_rest(const test::SpawnedProcess& shell) {
        std::uint64_t last = 0;
        EXPECT_TRUE(eventually([&] {
            const auto frame = ce::read_published_frame(shell.pid());
            const std::uint64_t now = frame ? frame->presented_at_ns : 0;
            const bool resting = now == last;
            last = now;
            if (!resting) {
                std::this_thread::sleep_for(500ms);
            }
            return resting;
        }));
    }
    // Asks the shell to close as the window's close button does; it saves its pages on the way.
    void close_home(test::SpawnedProcess& shell) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(shell.wait(20s), 0);
    }

    void pen(const char* action, Spot at) {
        ASSERT_EQ(run_tool({"pen", action, std::to_string(at.x), std::to_string(at.y)}), 0);
    }
    // Held still long enough for edit mode, and on the frame after it for the icon under the pen
    // to be lifted.
    void long_press(Spot at) {
        pen("down", at);
        std::this_thread::sleep_for(1200ms);
    }
    void tap(Spot at) {
        ASSERT_EQ(run_tool({"tap", std::to_string(at.x), std::to_string(at.y)}), 0);
    }
    // The pen moved there in steps of at most 40 pixels, as a finger drags.
    void drag(Spot from, Spot to) {
        const int steps =
            std::max(1, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 40);
        for (int i = 1; i <= steps; ++i) {
            pen("move",
                {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        }
    }

    // The shell's frames are watched for up to 4 seconds until one equals the golden picture (of
    // the area alone when one is given). Frames that move (jiggling icons, a form sliding in) pass
    // through several states; the golden picture holds the one waited for.
    void expect_shows(const test::SpawnedProcess& shell, const std::string& name, Area area = {}) {
        const auto golden = test::read_png(golden_file(name));
        std::optional<ce::PublishedFrame> last;
        std::size_t fewest = static_cast<std::size_t>(-1);
        std::set<std::uint64_t> seen;
        const auto deadline = std::chrono::steady_clock::now() + 4s;
        while (std::chrono::steady_clock::now() < deadline && fewest != 0) {
            auto frame = ce::read_published_frame(shell.pid());
            if (frame && seen.insert(frame->presented_at_ns).second) {
                if (golden) {
                    fewest = std::min(fewest, differing_pixels(*frame, *golden, area));
                }
                last = std::move(frame);
            }
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(last) << name << ": no frame";
        const bool area_shown = area.x >= 0 && area.y >= 0 && area.x + area.width <= last->width &&
                                area.y + area.height <= last->height;
        if (const char* folder = std::getenv(shots_variable_.c_str()); folder && area_shown) {
            const std::size_t first = static_cast<std::size_t>(area.y) * last->width + area.x;
            EXPECT_TRUE(ce::write_rgb565_png(std::filesystem::path(folder) / (name + ".png"),
                                             area.width, area.height,
                                             last->width * static_cast<int>(sizeof(std::uint16_t)),
                                             last->pixels.data() + first));
        }
        ASSERT_TRUE(golden) << "no golden picture " << name;
        EXPECT_EQ(fewest, 0u) << name << ": of " << seen.size()
                              << " frames, the closest differs in that many pixels";
    }

    HWND window_ = nullptr;
    // One font file for every face, so that the captions draw the same on every machine.
    test::ScopedEnv font{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

private:
    std::string golden_folder_;
    std::string shots_variable_;
};

} // namespace shell_test
