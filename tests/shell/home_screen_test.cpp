// The home screen as the user meets it: the real shell, headless at 480 x 640, driven by the pen
// through ce-device. Its frames are compared with golden pictures pixel by pixel, and the layout
// it keeps in pages.db is read back byte by byte after every change and across restarts.
#include "ce/display/frame_file.h"
#include "ce/display/screenshot.h"
#include "tests/shell/shell_device.h"
#include "tests/support/host_file.h"
#include "tests/support/png_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace shell_test;

// The icon page of the default skin at 480 x 640: the whole width below an 8-pixel border, four
// columns by four rows.
constexpr int page_top = 8;
constexpr int cell_width = 120;
constexpr int cell_height = 158;

// The frame-time line the shell draws over its frames while its log is on; it changes from frame
// to frame and is left out of every comparison.
constexpr int overlay_width = 160;
constexpr int overlay_height = 20;

struct Spot {
    int x, y;
};
// The middle of a slot of the page shown.
Spot slot_middle(int slot) {
    return {cell_width * (slot % 4) + cell_width / 2,
            page_top + cell_height * (slot / 4) + cell_height / 2};
}
// Inside the delete corner of a slot (its top right, 24 pixels square).
Spot slot_corner(int slot) {
    return {cell_width * (slot % 4) + cell_width - 10, page_top + cell_height * (slot / 4) + 10};
}

// The bytes of pages.db: an int32 count, then per icon its int32 page and two short strings.
struct Icon {
    int page;
    std::u16string type;
};
std::string pages_bytes(const std::vector<Icon>& icons) {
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
        text(u"");
    }
    return bytes;
}

// The first page as every test starts it: five icons, one on the second row.
const std::vector<Icon> first_layout = {
    {0, u"plus"}, {0, u"task"}, {0, u"plus"}, {0, u"task"}, {0, u"plus"}};

std::filesystem::path golden_file(const std::string& name) {
    return std::filesystem::path(HP_SOURCE_DIR) / "tests/shell/home_screen" / (name + ".png");
}

// Pixels that differ from the golden picture, outside the frame-time line.
std::size_t differing_pixels(const ce::PublishedFrame& frame, const test::PngImage& golden) {
    if (frame.width != golden.width || frame.height != golden.height) {
        return static_cast<std::size_t>(-1);
    }
    std::size_t different = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (x < overlay_width && y < overlay_height) {
                continue;
            }
            const std::size_t i = static_cast<std::size_t>(y) * frame.width + x;
            different += frame.pixels[i] != test::rgb565_of(golden.pixels[i]) ? 1 : 0;
        }
    }
    return different;
}

class HomeScreen : public ShellDevice {
protected:
    HomeScreen() { test::put_file(pages_file(), pages_bytes(first_layout)); }

    std::filesystem::path pages_file() const {
        return device.host("Program Files/Hearthpane/pages.db");
    }
    std::string pages() const { return test::file_contents(pages_file()); }

    // Starts the shell and waits until its home form has been drawn and come to rest.
    test::SpawnedProcess& start_home() {
        test::SpawnedProcess& shell = start_shell("run");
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

    // The shell's frames are watched for up to 4 seconds until one equals the golden picture.
    // While icons jiggle the frames pass through eight phases; the golden picture holds one of
    // them. With HP_HOME_SHOTS naming a folder, the frame last seen is written there for a look
    // at it or to become the golden picture.
    void expect_shows(const test::SpawnedProcess& shell, const std::string& name) {
        const auto golden = test::read_png(golden_file(name));
        std::optional<ce::PublishedFrame> last;
        std::size_t fewest = static_cast<std::size_t>(-1);
        std::set<std::uint64_t> seen;
        const auto deadline = std::chrono::steady_clock::now() + 4s;
        while (std::chrono::steady_clock::now() < deadline && fewest != 0) {
            auto frame = ce::read_published_frame(shell.pid());
            if (frame && seen.insert(frame->presented_at_ns).second) {
                if (golden) {
                    fewest = std::min(fewest, differing_pixels(*frame, *golden));
                }
                last = std::move(frame);
            }
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(last) << name << ": no frame";
        if (const char* folder = std::getenv("HP_HOME_SHOTS")) {
            EXPECT_TRUE(ce::write_rgb565_png(
                std::filesystem::path(folder) / (name + ".png"), last->width, last->height,
                last->width * static_cast<int>(sizeof(std::uint16_t)), last->pixels.data()));
        }
        ASSERT_TRUE(golden) << "no golden picture " << name;
        EXPECT_EQ(fewest, 0u) << name << ": of " << seen.size()
                              << " frames, the closest differs in that many pixels";
    }

    // A fresh start shows the layout the file holds and saves it again unchanged.
    void expect_kept_across_restart(const std::string& golden, const std::string& bytes) {
        test::SpawnedProcess& again = start_home();
        expect_shows(again, golden);
        EXPECT_EQ(pages(), bytes);
        close_home(again);
        EXPECT_EQ(pages(), bytes);
    }

    HWND window_ = nullptr;
    // One font file for every face, so that the captions draw the same on every machine.
    test::ScopedEnv font{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
};

TEST_F(HomeScreen, TheFirstPageRestsAsItsFileSaysAndIsSavedUnchanged) {
    test::SpawnedProcess& shell = start_home();
    expect_shows(shell, "rest");
    // Loading writes the file back at once.
    EXPECT_EQ(pages(), pages_bytes(first_layout));
    close_home(shell);
    EXPECT_EQ(pages(), pages_bytes(first_layout));
    EXPECT_FALSE(std::filesystem::exists(pages_file().string() + ".new"));
}

TEST_F(HomeScreen, ALongPressEntersEditModeAndTheLiftedIconReturnsToItsSlot) {
    test::SpawnedProcess& shell = start_home();
    long_press(slot_middle(1));
    ASSERT_TRUE(wait_for_log("make_dirty life_cycle 2\n")) << log();
    ASSERT_TRUE(wait_for_log("make_dirty life_cycle 3\n")) << log();
    pen("up", slot_middle(1));
    // The icons jiggle and show their delete badges; every slot is as before.
    std::this_thread::sleep_for(1s);
    expect_shows(shell, "edit");
    close_home(shell);
    EXPECT_EQ(pages(), pages_bytes(first_layout));
    expect_kept_across_restart("rest", pages_bytes(first_layout));
}

TEST_F(HomeScreen, AnIconCarriedOverTheRightEdgeIsDroppedOnTheNextPage) {
    test::SpawnedProcess& shell = start_home();
    long_press(slot_middle(1));
    ASSERT_TRUE(wait_for_log("make_dirty life_cycle 3\n")) << log();
    // At the right edge the pages turn once; back away from it the icon is put down in the first
    // slot of the second page.
    const Spot edge{470, slot_middle(1).y};
    drag(slot_middle(1), edge);
    std::this_thread::sleep_for(600ms);
    drag(edge, slot_middle(0));
    pen("up", slot_middle(0));
    std::this_thread::sleep_for(1s);
    expect_shows(shell, "dropped");
    close_home(shell);
    const std::string moved =
        pages_bytes({{0, u"plus"}, {0, u"plus"}, {0, u"task"}, {0, u"plus"}, {1, u"task"}});
    EXPECT_EQ(pages(), moved);
    // The next start shows the first page with one icon fewer and a second page behind it.
    expect_kept_across_restart("dropped-restart", moved);
}

TEST_F(HomeScreen, ATapOnTheCornerOfAnIconInEditModeDeletesIt) {
    test::SpawnedProcess& shell = start_home();
    // A long press on an empty slot enters edit mode and lifts nothing.
    long_press(slot_middle(10));
    ASSERT_TRUE(wait_for_log("make_dirty life_cycle 2\n")) << log();
    pen("up", slot_middle(10));
    tap(slot_corner(0));
    std::this_thread::sleep_for(1s);
    expect_shows(shell, "deleted");
    close_home(shell);
    const std::string left = pages_bytes({{0, u"task"}, {0, u"plus"}, {0, u"task"}, {0, u"plus"}});
    EXPECT_EQ(pages(), left);
    expect_kept_across_restart("deleted-restart", left);
}

// A shell killed at any moment of a save leaves the old file or the new one, never a part of
// either. The file below names page 2 only, so the shell's first save rewrites it (the Plus icon
// is added to page 0); the kills are spread around the moment that save takes place.
TEST_F(HomeScreen, AShellKilledWhileItSavesLeavesTheOldLayoutOrTheNew) {
    const std::string old_layout = pages_bytes({{2, u"task"}});
    const std::string new_layout = pages_bytes({{0, u"plus"}, {2, u"task"}});
    const auto start_with_old_file = [&] {
        test::put_file(pages_file(), old_layout);
        std::filesystem::remove(pages_file().string() + ".new");
        return std::chrono::steady_clock::now();
    };
    // How long a start takes to write the new file, seen from here.
    auto started = start_with_old_file();
    test::SpawnedProcess& first = start_shell("run");
    ASSERT_TRUE(eventually([&] { return pages() == new_layout; })) << pages();
    const auto save_after = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    first.kill();

    int old_seen = 0;
    int new_seen = 0;
    int temporary_left = 0;
    constexpr int kills = 40;
    for (int i = 0; i < kills; ++i) {
        started = start_with_old_file();
        test::SpawnedProcess shell(program("Hearthpane.exe"), {"run"});
        // From a quarter of the measured time to one and three quarters of it.
        std::this_thread::sleep_until(started + save_after / 4 + save_after * 3 * i / (2 * kills));
        shell.kill();
        const std::string bytes = pages();
        SCOPED_TRACE("kill " + std::to_string(i));
        ASSERT_TRUE(bytes == old_layout || bytes == new_layout) << bytes.size() << " bytes";
        old_seen += bytes == old_layout ? 1 : 0;
        new_seen += bytes == new_layout ? 1 : 0;
        temporary_left += std::filesystem::exists(pages_file().string() + ".new") ? 1 : 0;
        test::end_device_programs(device.root());
    }
    std::printf("kills: %d left the old file, %d the new; %d left a temporary file\n", old_seen,
                new_seen, temporary_left);
    // A temporary file left by a kill does not stand in the way of the next save.
    test::put_file(pages_file().string() + ".new", "cut");
    test::SpawnedProcess& shell = start_home();
    EXPECT_EQ(pages(), new_layout);
    close_home(shell);
    EXPECT_EQ(pages(), new_layout);
    EXPECT_FALSE(std::filesystem::exists(pages_file().string() + ".new"));
}

} // namespace
