// The home screen as the user meets it: the real shell, headless at 480 x 640, driven by the pen
// through ce-device. Its frames are compared with golden pictures pixel by pixel, and the layout
// it keeps in pages.db is read back byte by byte after every change and across restarts.
#include "tests/shell/home_screen_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace shell_test;

class HomeScreen : public HomeScreenDevice {
protected:
    HomeScreen()
        : HomeScreenDevice("home_screen", "HP_HOME_SHOTS") {}

    // A fresh start shows the layout the file holds and saves it again unchanged.
    void expect_kept_across_restart(const std::string& golden, const std::string& bytes) {
        test::SpawnedProcess& again = start_home();
        expect_shows(again, golden);
        EXPECT_EQ(pages(), bytes);
        close_home(again);
        EXPECT_EQ(pages(), bytes);
    }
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
