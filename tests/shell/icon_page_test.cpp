#include "tests/shell/icon_page_skin.h"

#include "skin_ui/node/skin_tree_errors.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::cell;
using test::page_size;

class IconPageTest : public test::IconPageSkin {
protected:
    void SetUp() override {
        IconPageSkin::SetUp();
        load_home();
    }

    // A drag of the pages from x0 to x1 (page coordinates) in steps of at most `step` pixels,
    // each `step_ms` after the one before. Slow drags step every 200 ms: the tracker keeps 250 ms
    // of samples, so each step still has the one before it but a fast end does not see them.
    void drag(int x0, int x1, std::uint32_t step_ms, int step = 24) {
        const int y = 300; // below the icons
        int x = x0;
        while (x != x1) {
            x += std::clamp(x1 - x, -step, step);
            wait_ms(step_ms);
            move({x, y});
        }
    }
};

// The timings of the page, each case on a page of four icons (slots 0-3 of page 0) and two
// further pages holding one icon each, starting at rest on page 0.
TEST_F(IconPageTest, Timings) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Point spare{200, 300}; // slot 15: no icon there
    const std::vector<Case> cases = {
        {"a release 100 ms after a press on the delete corner deletes",
         [&] {
             enter_edit_mode(spare);
             press({55, 10});
             wait_ms(100);
             release({55, 10});
             EXPECT_EQ(colours(0), (std::vector<int>{2, 3, 4}));
             EXPECT_EQ(alive, 5);
         }},
        {"a release 100 ms after a press outside the corner deletes nothing",
         [&] {
             enter_edit_mode(spare);
             press({30, 10});
             wait_ms(100);
             release({30, 10});
             EXPECT_EQ(colours(0), (std::vector<int>{1, 2, 3, 4}));
         }},
        {"a release 150 ms after a press on the corner deletes nothing",
         [&] {
             enter_edit_mode(spare);
             press({55, 10});
             wait_ms(150);
             release({55, 10});
             EXPECT_EQ(colours(0), (std::vector<int>{1, 2, 3, 4}));
         }},
        {"a press held 0.5 s is still browsing; longer enters edit mode and appends a page",
         [&] {
             press({30, 40});
             frames(4, 0.125);
             EXPECT_FALSE(page->in_edit_mode());
             EXPECT_TRUE(icon(0, 0)->pressed());
             EXPECT_EQ(page->page_count(), 3);
             frame(0.125);
             EXPECT_TRUE(page->in_edit_mode());
             EXPECT_EQ(page->page_count(), 4);
             EXPECT_EQ(page->lifted_icon(), nullptr);
             // The icon lost the press without a click.
             EXPECT_FALSE(icon(0, 0)->pressed());
             EXPECT_EQ(icon(0, 0)->clicks, 0);
             // The next frame lifts the icon; its slot shows as empty.
             frame(0.125);
             ASSERT_NE(page->lifted_icon(), nullptr);
             EXPECT_EQ(colours(0), (std::vector<int>{0, 2, 3, 4}));
         }},
        {"the carried icon turns the page once at the edge, again after the re-arm band",
         [&] {
             press({30, 40});
             frames(6, 0.125);
             ASSERT_NE(page->lifted_icon(), nullptr);
             // The edge is judged on the event's own x: the page starts 10 pixels in.
             const int edge = page_size.x - 10 - test::page_origin.x;
             move({edge, 40});
             EXPECT_EQ(page->target(), 1.0);
             move({edge + 4, 40});
             move({edge, 44});
             EXPECT_EQ(page->target(), 1.0);
             // Exactly at width - 20 is still outside the band, which re-arms.
             move({page_size.x - 20 - test::page_origin.x, 40});
             move({edge, 40});
             EXPECT_EQ(page->target(), 2.0);
             move({120, 40});
             move({5 - test::page_origin.x, 40});
             EXPECT_EQ(page->target(), 1.0);
         }},
        {"a slow release at scroll 1.4 snaps back to page 1 at 4 pages per second",
         [&] {
             press({230, 300});
             drag(230, 230 - 336, 200);
             EXPECT_NEAR(page->scroll(), 1.4, 1e-9);
             wait_ms(300);
             release({230 - 336, 300});
             EXPECT_EQ(page->target(), 1.0);
             frame(0.0625);
             EXPECT_NEAR(page->scroll(), 1.15, 1e-9);
             frame(0.0625);
             EXPECT_EQ(page->scroll(), 1.0);
             EXPECT_EQ(page->current_page(), 1);
         }},
        {"a slow release at scroll 1.5 goes on to page 2",
         [&] {
             press({230, 300});
             drag(230, 230 - 360, 200, 30); // steps of exactly 1/8 page
             wait_ms(300);
             release({230 - 360, 300});
             EXPECT_EQ(page->target(), 2.0);
         }},
        {"a fling toward smaller x at scroll 1.2 goes to page 2",
         [&] {
             press({230, 300});
             drag(230, 230 - 240, 200);
             drag(230 - 240, 230 - 288, 30); // 48 pixels in 60 ms: 800 per second
             EXPECT_NEAR(page->scroll(), 1.2, 1e-9);
             release({230 - 288, 300});
             EXPECT_EQ(page->target(), 2.0);
         }},
        {"a fling toward larger x at scroll 1.2 goes to page 1",
         [&] {
             press({230, 300});
             drag(230, 230 - 336, 200);
             drag(230 - 336, 230 - 288, 30);
             EXPECT_NEAR(page->scroll(), 1.2, 1e-9);
             release({230 - 288, 300});
             EXPECT_EQ(page->target(), 1.0);
         }},
        {"a fling past the last page is held at the last page",
         [&] {
             press({230, 300});
             drag(230, 230 - 480, 200);
             drag(230 - 480, 230 - 528, 30);
             release({230 - 528, 300});
             EXPECT_EQ(page->target(), 2.0);
         }},
        {"dragging past page 0 moves at half the finger's speed",
         [&] {
             press({100, 300});
             drag(100, 124, 200); // leaves the slop: the full step
             EXPECT_NEAR(page->scroll(), -0.1, 1e-9);
             drag(124, 148, 200);
             EXPECT_NEAR(page->scroll(), -0.15, 1e-9);
         }},
        {"icons move toward their cells at 800 pixels per second",
         [&] {
             // A new icon starts at the page's origin; slot 5 lies 100 pixels away.
             add_icons(0, 2);
             test::TestIcon* moving = icon(0, 5);
             frame(0.0625);
             EXPECT_NEAR(moving->position.x, 30.0, 1e-9);
             EXPECT_NEAR(moving->position.y, 40.0, 1e-9);
             frame(0.0625);
             EXPECT_EQ(moving->position.x, 60.0);
             EXPECT_EQ(moving->position.y, 80.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_home();
        alive = 0;
        made = 0;
        add_icons(0, 4);
        add_icons(1, 1);
        add_icons(2, 1);
        settle();
        c.run();
    }
}

TEST_F(IconPageTest, ATapReachesTheIconsButtonInThePagesCoordinates) {
    add_icons(0, 2);
    settle();
    // Near the far corner of slot 1's button: in the form's coordinates it would miss it.
    const Point inside{cell.x + cell.x - test::button_inset - 2, cell.y - test::button_inset - 2};
    press(inside);
    EXPECT_TRUE(icon(0, 1)->pressed());
    EXPECT_FALSE(icon(0, 0)->pressed());
    release(inside);
    EXPECT_EQ(icon(0, 1)->clicks, 1);
    // Just outside the button, in its cell's border: no click.
    press({cell.x + 2, 2});
    release({cell.x + 2, 2});
    EXPECT_EQ(icon(0, 1)->clicks, 1);
}

TEST_F(IconPageTest, AMoveStepLongerThanTheSlopTakesThePressFromTheIcon) {
    add_icons(0, 1);
    settle();
    press({30, 40});
    move({33, 40}); // inside the slop: no sample, no step
    EXPECT_TRUE(icon(0, 0)->pressed());
    move({41, 40});
    EXPECT_FALSE(icon(0, 0)->pressed());
    release({41, 40});
    EXPECT_EQ(icon(0, 0)->clicks, 0);
}

TEST_F(IconPageTest, AnIconsOwnChangeRepaintsThePageAtRest) {
    add_icons(0, 2);
    settle();
    draw();
    frame(0.125);
    ASSERT_FALSE(form.redraw_dirty());

    icon(0, 1)->face().pixel = test::red;
    icon(0, 1)->face().mark_redraw();
    frame(0.125);
    EXPECT_TRUE(form.redraw_dirty());
    const auto drawn = draw(test::ground);
    const Point face{test::page_origin.x + cell.x + test::button_inset + 1,
                     test::page_origin.y + test::button_inset + 1};
    EXPECT_EQ(drawn->row(face.y)[face.x], test::red);
}

TEST_F(IconPageTest, APageAtRestWithAnotherBehindItAsksForNoFrame) {
    add_icons(0, 2);
    add_icons(1, 1); // never painted while page 0 is shown: its marks stay
    settle();
    draw();
    frame(0.125);
    EXPECT_FALSE(form.redraw_dirty());
    // A change on the page behind waits until that page comes into view.
    icon(1, 0)->face().mark_redraw();
    frame(0.125);
    EXPECT_FALSE(form.redraw_dirty());
}

TEST_F(IconPageTest, InsertingIntoAFullPagePushesItsLastIconToTheFirstPageWithRoom) {
    add_icons(0, 14); // colours 1-14
    add_icons(1, 15); // colours 15-29
    page->insert(1, 0, make_icon(100));
    EXPECT_EQ(colours(0).back(), 29);
    EXPECT_EQ(page->count(0), 15);
    EXPECT_EQ(colours(1).front(), 100);
    EXPECT_EQ(page->count(1), 15);

    // No page with room: a new one takes it.
    page->insert(0, 0, make_icon(101));
    EXPECT_EQ(page->page_count(), 3);
    EXPECT_EQ(colours(2), (std::vector<int>{29}));
    EXPECT_EQ(alive, 31);
}

TEST_F(IconPageTest, InsertingAtTheLastSlotOfTheLastAllowedPageDestroysTheIcon) {
    add_icons(9, 15);
    page->insert(9, 15, make_icon(100));
    EXPECT_EQ(alive, 15);
    EXPECT_EQ(page->page_count(), 10);
    // One slot earlier it goes in, and pushes the page's last icon to page 0.
    page->insert(9, 14, make_icon(101));
    EXPECT_EQ(alive, 16);
    EXPECT_EQ(colours(0), (std::vector<int>{15}));
    EXPECT_EQ(page->page_count(), 10);
}

TEST_F(IconPageTest, PageIndexesFromTheCallerAreBounded) {
    page->insert(1000000000, 0, make_icon(1));
    EXPECT_EQ(page->page_count(), page->max_pages());
    EXPECT_EQ(colours(page->max_pages() - 1), (std::vector<int>{1}));
    page->insert(-3, 0, make_icon(2));
    EXPECT_EQ(colours(0), (std::vector<int>{2}));
    page->insert(2, 99, make_icon(3)); // past the end: at the end
    EXPECT_EQ(colours(2), (std::vector<int>{3}));
    EXPECT_EQ(page->count(-1), 0);
    EXPECT_EQ(page->count(1000), 0);
}

TEST_F(IconPageTest, AGridSmallerThanOneCellDividesByNothing) {
    const struct {
        int columns, rows, per_page;
        Point form;
    } grids[] = {
        {0, 0, 0, test::form_size},
        {4, 4, 15, {test::page_origin.x * 2 + 3, test::page_origin.y * 2 + 2}},
        {-2, 3, 15, {test::page_origin.x * 2, test::page_origin.y * 2}},
    };
    for (const auto& grid : grids) {
        SCOPED_TRACE(grid.columns);
        made = 0;
        load_form(skin(), u"Home", grid.form);
        page = &node<IconPage>(u"page");
        page->set_grid(grid.columns, grid.rows, grid.per_page);
        add_icons(0, 3);
        settle();
        enter_edit_mode({1, 1});
        press({1, 1});
        release({1, 1});
        press({2, 2});
        frames(3, 0.125);
        move({40, 40});
        release({40, 40});
        page->stop_drag_mode();
        draw();
        EXPECT_GE(page->cell_size().x, 1);
        EXPECT_GE(page->cell_size().y, 1);
        EXPECT_EQ(icons_held(), alive);
    }
}

TEST_F(IconPageTest, TheDotsShowThePagesAndTheOneShown) {
    add_icons(0, 1);
    add_icons(2, 1);
    press({230, 300});
    drag(230, 230 - 240, 200);
    wait_ms(300);
    release({230 - 240, 300});
    frames(2, 0.25);
    for (int i = 0; i < 10; ++i) {
        auto& d = node<MultiNode>(u"dot" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        EXPECT_EQ(d.visible(), i < 3) << i;
        EXPECT_EQ(d.current(), i == 1 ? 1 : 0) << i;
    }
}

TEST_F(IconPageTest, ASkinWithoutOneOfTheDotsIsRefused) {
    try {
        load_form(skin(7), u"Home", test::form_size);
        ADD_FAILURE() << "loaded";
    } catch (const zendro::NodeNotFound& missing) {
        EXPECT_EQ(missing.parent_id, u"page");
        EXPECT_EQ(missing.child_name, u"dot7");
    }
}

} // namespace
