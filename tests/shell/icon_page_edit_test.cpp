#include "tests/shell/icon_page_skin.h"

#include "platform/log.h"
#include "platform/registry.h"
#include "tests/support/device_log.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using test::cell;
using test::page_origin;

class IconPageEditTest : public test::IconPageSkin {
protected:
    void SetUp() override {
        IconPageSkin::SetUp();
        load_home();
    }

    static constexpr Point spare{200, 300}; // slot 15, left empty by these tests

    // A press held on the point until the icon under it is lifted.
    void lift(Point p) {
        press(p);
        frames(2, 0.125);
        ASSERT_NE(page->lifted_icon(), nullptr);
    }
    // The carried icon taken over the right edge and back to the page's middle.
    void carry_to_next_page(int y) {
        move({page_size_x() - 5, y});
        move({120, y});
    }
    static int page_size_x() { return test::page_size.x; }

    // The top left of the first pixel of that colour, row by row; (-1, -1) when there is none.
    static Point find(const ce::Surface& surface, std::uint16_t colour) {
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.row(y)[x] == colour) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }
    static int count_pixels(const ce::Surface& surface, std::uint16_t colour) {
        int n = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                n += surface.row(y)[x] == colour ? 1 : 0;
            }
        }
        return n;
    }
    // Where the face of the icon in that slot of page 0 lies when it rests, in the form.
    static Point resting_face(int slot) {
        return {page_origin.x + cell.x * slot + test::button_inset,
                page_origin.y + test::button_inset};
    }
};

TEST_F(IconPageEditTest, IconsJiggleOnePhaseAFrameWithTheirDeleteBadgesShown) {
    add_icons(0, 2); // colours 1 and 2 in slots 0 and 1
    settle();
    auto drawn = draw(test::ground);
    EXPECT_EQ(find(*drawn, 1), resting_face(0));
    EXPECT_EQ(count_pixels(*drawn, test::badge_pixel), 0);

    enter_edit_mode(spare);
    // Slot 0 steps through (1, 0), (0, 0), (0, 1), (0, 0), (-1, 0), (0, 0), (0, -1), (0, 0); slot
    // 1, three phases ahead and resting at x 60, truncates to (-1, 0) where slot 0 shows (1, 0)
    // and to (-2, 0) one frame later.
    bool found = false;
    for (int i = 0; i < 8 && !found; ++i) {
        frame(1.0 / 60);
        drawn = draw(test::ground);
        if (find(*drawn, 1) == resting_face(0) + Point{1, 0}) {
            found = true;
            EXPECT_EQ(find(*drawn, 2), (resting_face(1) + Point{-1, 0}));
            EXPECT_EQ(count_pixels(*drawn, test::badge_pixel),
                      2 * test::badge_size * test::badge_size);
            frame(1.0 / 60);
            drawn = draw(test::ground);
            EXPECT_EQ(find(*drawn, 1), resting_face(0));
            EXPECT_EQ(find(*drawn, 2), (resting_face(1) + Point{-2, 0}));
        }
    }
    EXPECT_TRUE(found);

    // The whole face shows but for the corner under the badge, drawn over it.
    const int corner = test::badge_size - test::button_inset;
    EXPECT_EQ(count_pixels(*drawn, 1),
              (cell.x - 2 * test::button_inset) * (cell.y - 2 * test::button_inset) -
                  corner * corner);

    page->stop_drag_mode();
    frame(1.0 / 60);
    drawn = draw(test::ground);
    EXPECT_EQ(find(*drawn, 1), resting_face(0));
    EXPECT_EQ(count_pixels(*drawn, test::badge_pixel), 0);
}

TEST_F(IconPageEditTest, EditModeReachesTheIconsOfEveryPage) {
    add_icons(0, 2);
    add_icons(3, 1);
    page->insert(0, 1, nullptr); // a placeholder is skipped
    settle();
    enter_edit_mode(spare);
    EXPECT_TRUE(page->in_edit_mode());
    EXPECT_TRUE(icon(0, 0)->badge_shown());
    EXPECT_TRUE(icon(0, 2)->badge_shown());
    EXPECT_TRUE(icon(3, 0)->badge_shown());
    page->stop_drag_mode();
    EXPECT_FALSE(page->in_edit_mode());
    EXPECT_FALSE(icon(0, 0)->badge_shown());
    EXPECT_FALSE(icon(1, 0)->badge_shown());
}

TEST_F(IconPageEditTest, ALiftedIconIsCarriedToAnotherPageAndDropped) {
    add_icons(0, 4); // 1-4
    add_icons(1, 2); // 5, 6
    settle();
    enter_edit_mode(spare);
    ASSERT_EQ(page->page_count(), 3);
    lift({90, 40}); // colour 2
    EXPECT_EQ(colours(0), (std::vector<int>{1, 0, 3, 4}));

    // The finger holds it at half its width and three quarters of its height.
    frames(4, 0.25);
    EXPECT_EQ(page->lifted_icon()->position.x, 90 - cell.x / 2);
    EXPECT_EQ(page->lifted_icon()->position.y, 40 - cell.y * 3 / 4);

    carry_to_next_page(40);
    frames(2, 0.25);
    EXPECT_EQ(page->scroll(), 1.0);
    move({90, 40});
    EXPECT_EQ(colours(0), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(colours(1), (std::vector<int>{5, 0, 6}));

    release({90, 40});
    EXPECT_EQ(page->lifted_icon(), nullptr);
    EXPECT_EQ(colours(0), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(colours(1), (std::vector<int>{5, 2, 6}));
    EXPECT_EQ(page->page_count(), 3); // page 1 is not the last: nothing appended

    // It settles into its new cell and draws there.
    page->stop_drag_mode();
    settle();
    const auto drawn = draw(test::ground);
    EXPECT_EQ(find(*drawn, 2), resting_face(1));
    EXPECT_EQ(alive, 6);
}

TEST_F(IconPageEditTest, DroppingOnTheLastPageAppendsOneLeavingEditModeRemovesTheEmptyOnes) {
    add_icons(0, 3);
    add_icons(2, 1); // colour 4; page 1 stays empty
    settle();
    enter_edit_mode(spare);
    ASSERT_EQ(page->page_count(), 4);
    // To page 2 by a slow drag.
    press({230, 300});
    for (int x = 230; x > 230 - 480; x -= 24) {
        wait_ms(200);
        move({x - 24, 300});
    }
    wait_ms(300);
    release({230 - 480, 300});
    frames(2, 0.25);
    ASSERT_EQ(page->current_page(), 2);

    lift({30, 40});
    carry_to_next_page(40);
    frames(2, 0.25);
    release({120, 40});
    EXPECT_EQ(colours(3), (std::vector<int>{4}));
    EXPECT_EQ(page->page_count(), 5);
    EXPECT_EQ(page->scroll(), 3.0);

    page->stop_drag_mode();
    EXPECT_EQ(page->page_count(), 2);
    EXPECT_EQ(colours(1), (std::vector<int>{4}));
    EXPECT_EQ(page->scroll(), 1.0);
    EXPECT_EQ(page->current_page(), 1);
}

TEST_F(IconPageEditTest, ADeleteTapOverAnEmptySlotDeletesNothing) {
    add_icons(0, 2);
    settle();
    enter_edit_mode(spare);
    // A tap on the corner of a slot past the page's icons.
    press({175, 10});
    wait_ms(50);
    release({175, 10});
    EXPECT_EQ(colours(0), (std::vector<int>{1, 2}));

    // The frames run ahead of the pen's time stamps: the icon is lifted while the press is still
    // young enough for a tap, and the release lands on the corner of its placeholder.
    press({30, 40});
    form.tick(0.125);
    form.tick(0.125);
    ASSERT_NE(page->lifted_icon(), nullptr);
    wait_ms(100);
    release({55, 10});
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(page->lifted_icon(), nullptr);
    EXPECT_EQ(colours(0), (std::vector<int>{1, 2}));
}

TEST_F(IconPageEditTest, HoveringOverAFullPageMovesNoneOfItsIcons) {
    add_icons(0, 3);  // 1-3
    add_icons(1, 15); // 4-18
    settle();
    enter_edit_mode(spare);
    lift({30, 40});
    carry_to_next_page(40);
    frames(2, 0.25);
    const std::vector<int> full = colours(1);
    for (const Point p : {Point{30, 40}, Point{150, 120}, Point{210, 300}, Point{90, 200}}) {
        move(p);
        EXPECT_EQ(colours(1), full);
    }
    // Back on page 0 the gap shows again, and the drop lands there.
    move({0 - page_origin.x + 5, 40});
    frames(2, 0.25);
    move({90, 40});
    EXPECT_EQ(colours(0), (std::vector<int>{2, 0, 3}));
    release({90, 40});
    EXPECT_EQ(colours(0), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(colours(1), full);
    EXPECT_EQ(alive, 18);
}

TEST_F(IconPageEditTest, ADropOnAFullLastPageLosesNoIcon) {
    add_icons(0, 3);  // 1-3
    add_icons(9, 15); // 4-18; pages 1-8 empty
    settle();
    enter_edit_mode(spare);
    ASSERT_EQ(page->page_count(), 10); // at the limit: none appended
    lift({30, 40});
    for (int i = 0; i < 9; ++i) {
        carry_to_next_page(40);
    }
    frames(10, 0.25);
    ASSERT_EQ(page->current_page(), 9);
    // The last slot of the last allowed page.
    move({210, 300});
    release({210, 300});
    EXPECT_EQ(alive, 18);
    EXPECT_EQ(icons_held(), 18);
    // The page keeps its icons and the dropped one goes on to the first page with room.
    EXPECT_EQ(colours(9), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(colours(0), (std::vector<int>{2, 3, 1}));
    // Dropped on the last page: one more, beyond the limit.
    EXPECT_EQ(page->page_count(), 11);
}

TEST_F(IconPageEditTest, DeleteIconTakesTheEntryOutHidden) {
    add_icons(0, 3);
    std::unique_ptr<AppletIcon> taken = page->delete_icon(0, 1);
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(taken->visible());
    EXPECT_EQ(static_cast<test::TestIcon&>(*taken).face().pixel, 2);
    EXPECT_EQ(colours(0), (std::vector<int>{1, 3}));
    taken.reset();
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(page->delete_icon(0, 2), nullptr);
    EXPECT_EQ(page->delete_icon(4, 0), nullptr);
    EXPECT_EQ(page->delete_icon(0, -1), nullptr);
    EXPECT_EQ(colours(0), (std::vector<int>{1, 3}));
}

TEST_F(IconPageEditTest, SaveWritesTheCountThenEachIconPageByPage) {
    page->insert(0, 0, make_icon(1, u"plus"));
    page->insert(0, 1, make_icon(2, u"sms"));
    page->insert(0, 1, nullptr); // placeholders are neither counted nor written
    page->insert(2, 0, make_icon(3, u"clock"));
    test::ByteRecorder out;
    ASSERT_TRUE(page->save(out));
    const std::vector<unsigned char> expected = {
        3, 0, 0, 0,                                              // three icons
        0, 0, 0, 0, 4, 'p', 0, 'l', 0, 'u', 0, 's', 0, 0,        // page 0 "plus" ""
        0, 0, 0, 0, 3, 's', 0, 'm', 0, 's', 0, 0,                // page 0 "sms" ""
        2, 0, 0, 0, 5, 'c', 0, 'l', 0, 'o', 0, 'c', 0, 'k', 0, 0 // page 2 "clock" ""
    };
    EXPECT_EQ(out.bytes, expected);

    // A write that fails ends the save: at the count, and in the middle of a record.
    for (const int capacity : {2, 20}) {
        SCOPED_TRACE(capacity);
        test::ByteRecorder short_out;
        short_out.capacity = capacity;
        EXPECT_FALSE(page->save(short_out));
    }
}

TEST_F(IconPageEditTest, TheLogTellsWhatMarkedThePage) {
    add_icons(0, 1);
    settle();
    // The log notices a switch at its next use: off and on again starts this device's file, and
    // off at the end leaves no open file behind.
    const auto switch_log = [](DWORD on) {
        ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", on));
        get_log();
    };
    switch_log(0);
    switch_log(1);
    press({30, 40});
    frames(6, 0.125); // edit mode on the fifth frame, the icon lifted on the sixth
    release({30, 40});
    page->stop_drag_mode();
    EXPECT_EQ(test::log_text(device, "shell_tests"), "make_dirty mouse_button 1\n"
                                                     "make_dirty life_cycle 2\n"
                                                     "make_dirty life_cycle 4\n"
                                                     "make_dirty life_cycle 3\n"
                                                     "make_dirty life_cycle 4\n"
                                                     "make_dirty force_drop\n"
                                                     "make_dirty stop_drag_mode\n");
    switch_log(0);
}

} // namespace
