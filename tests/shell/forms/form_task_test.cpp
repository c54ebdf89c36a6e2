// The task switcher over real stand-in programs: the grid arithmetic, what the cells show, and
// what taps on a cell and on its stop button do to the programs and to the form.
#include "shell/forms/form_task.h"

#include "model/model_event.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "tests/shell/forms/task_switcher_skin.h"
#include "tests/support/eventually.h"

#include <gtest/gtest.h>

namespace {

using namespace task_test;
using test::eventually;

// The functions tested are static and need only numbers, so this test uses no fixture, skin or
// programs.
TEST(FormTaskGrid, CellsPerRowAndRows) {
    struct Case {
        int width;
        int shift;
        int per_row;
    };
    // The rows follow ((width - 40) >> shift, less 8) / 58, held between 1 and 6. For 240 at shift
    // 0 that is (200 - 8) / 58 = 3; for 480 at shift 2 it is (110 - 8) / 58 = 1.
    const Case cases[] = {
        {240, 0, 3},
        {480, 0, 6}, // 7 fit, 6 are the most a row holds
        {163, 0, 1}, // (123 - 8) / 58 = 1
        {164, 0, 2},
        // The 40-pixel margin is taken off before the scale: (249 / 2 - 8) / 58 = 2, where
        // scaling it with the rest would give 1.
        {289, 1, 2},
        {288, 1, 2},
        {287, 1, 1},
        {480, 2, 1},
        // Too narrow for a cell, or narrower than the margin: still one a row, never zero.
        {100, 0, 1},
        {20, 0, 1},
        {0, 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormTask::cells_per_row(c.width, c.shift), c.per_row)
            << c.width << " at shift " << c.shift;
    }
    // The division rounds up, so a partly filled row counts: 7 tasks at 3 a row need 3 rows. No
    // tasks need none.
    EXPECT_EQ(FormTask::rows_for(7, 3), 3);
    EXPECT_EQ(FormTask::rows_for(6, 3), 2);
    EXPECT_EQ(FormTask::rows_for(0, 3), 0);
    EXPECT_EQ(FormTask::rows_for(1, 6), 1);
}

TEST_F(TaskSwitcherTest, SevenTasksOnANarrowScreenFillThreeRowsOfThree) {
    start(240);
    // Mixed case and out of order on purpose: a sort by character code would put "Beta" first, not
    // "alpha".
    const char* titles[] = {"Gamma", "alpha", "Beta", "delta", "Eta", "epsilon", "Zeta"};
    for (const char* title : titles) {
        run("StandinClass", title);
    }
    open();
    ASSERT_EQ(form->per_row(), 3);
    ASSERT_EQ(form->tasks().count(), 7u);
    EXPECT_EQ(form->list()->count(), 3);
    EXPECT_EQ(form->tasks()[0].title, u"alpha") << "sorted by title, case aside";
    ASSERT_GE(form->list()->rows().size(), 3u);

    // Cell i of row r holds task r * 3 + i of the sorted list, so "Gamma", task 5, is in row 1,
    // cell 2. An empty string stands for a spare cell.
    const std::u16string expected[3][3] = {
        {u"alpha", u"Beta", u"delta"}, {u"epsilon", u"Eta", u"Gamma"}, {u"Zeta", u"", u""}};
    for (int r = 0; r < 3; ++r) {
        TaskListElement& element = row(r);
        for (int i = 0; i < 3; ++i) {
            auto& text = dynamic_cast<TextNode&>(cell_node(element, i, u"text"));
            auto& icon = dynamic_cast<IconNode&>(cell_node(element, i, u"iconnode"));
            const bool filled = !expected[r][i].empty();
            // The task may only be looked up for a filled cell: the first spare one, row 2 cell 1,
            // would be task 7 of a list that ends at 6.
            if (filled) {
                EXPECT_EQ(text.text(), expected[r][i]) << r << " " << i;
                EXPECT_EQ(icon.hicon(), form->tasks()[r * 3 + i].icon);
            }
            // The last row's spare cells are there but empty and disabled.
            EXPECT_EQ(cell_node(element, i, u"tasknodebtn").enabled(), filled) << r << " " << i;
            EXPECT_EQ(cell_node(element, i, u"ptr").visible(), filled) << r << " " << i;
            EXPECT_EQ(cell_node(element, i, u"stop").visible(), filled) << r << " " << i;
            EXPECT_FALSE(cell_node(element, i, u"iphoneWait").visible());
        }
        // A row element has cell_count cells whatever the screen's width. Those from per_row on
        // are hidden altogether, unlike the spare cells of the last row, which are only emptied
        // and disabled. The name is built from one digit, so this loop works for at most ten
        // cells.
        for (int i = 3; i < TaskListElement::cell_count; ++i) {
            EXPECT_FALSE(element.find_child(u"button" + std::u16string(1, u'0' + i))->visible())
                << "cells past the row's width are hidden";
        }
    }
}

TEST_F(TaskSwitcherTest, NoTasksNoRows) {
    start(480);
    open();
    // The width alone sets the cells per row, so it is 6 even with nothing to list.
    EXPECT_EQ(form->per_row(), 6);
    EXPECT_EQ(form->list()->count(), 0);
    EXPECT_TRUE(form->list()->rows().empty());
}

TEST_F(TaskSwitcherTest, MissingNodesAreReported) {
    start(240, templates(false));
    // The form itself can be made from this skin; the missing node is noticed only when a row
    // element is built.
    form = std::make_unique<FormTask>(properties);
    // Caught by hand because the names carried by the exception are checked too; the flag makes
    // the test fail if nothing is thrown.
    bool thrown = false;
    try {
        TaskListElement element(properties, form->per_row(), form.get());
    } catch (const zendro::NodeNotFound& error) {
        thrown = true;
        EXPECT_EQ(error.parent_id, u"ptr");
        EXPECT_EQ(error.child_name, u"iphoneWait");
    }
    EXPECT_TRUE(thrown);

    // The other failure is a skin that has no template for the form at all. It is reported by a
    // different exception from that for a child missing inside a template.
    SkinFileBuilder without_form;
    without_form.font(u"12");
    s.add_to(without_form);
    without_form.write(device.host("Program Files/Hearthpane/skins/bin/empty.skin"));
    ScreenInfo info;
    info.width = 240;
    info.height = 480;
    info.dpi = 96;
    Properties empty;
    ASSERT_TRUE(empty.load_skin(u"%app_path%/skins/bin/empty.skin", info));
    EXPECT_THROW(FormTask{empty}, zendro::NodeNotFoundInSkin);
}

TEST_F(TaskSwitcherTest, ShowPushesAPopupAndBackOrCloseFormsRemovesIt) {
    start();
    form = std::make_unique<FormTask>(properties);
    // Not shown yet: closing the forms changes nothing.
    model->notify(ModelEvent{ModelFlag::close_forms});
    EXPECT_FALSE(form->shown());
    EXPECT_EQ(application->form_count(), 0u);

    form->show({5, 5});
    ASSERT_EQ(application->form_count(), 1u);
    EXPECT_EQ(application->form(0), form.get());
    EXPECT_TRUE(application->is_popup(0));
    EXPECT_TRUE(form->shown());
    frame();
    tap(10, 10); // "btnBack"
    EXPECT_FALSE(form->shown());
    EXPECT_EQ(application->form_count(), 0u);

    // Shown a second time after the back button closed it, so this also covers reopening, and then
    // the other way to close.
    form->show({5, 5});
    model->notify(ModelEvent{ModelFlag::close_forms});
    EXPECT_FALSE(form->shown());
    EXPECT_EQ(application->form_count(), 0u);
}

TEST_F(TaskSwitcherTest, TasksChangedReloadsOnlyWhileShown) {
    start();
    run("StandinClass", "One");
    // "One" already runs when the form is made, so the count of 0 below means that neither making
    // the form nor the event read the tasks.
    form = std::make_unique<FormTask>(properties);
    run("StandinClass", "Two");
    model->notify(ModelEvent{ModelFlag::tasks_changed});
    EXPECT_EQ(form->tasks().count(), 0u) << "not shown: not read";
    form->show({0, 0});
    EXPECT_EQ(form->tasks().count(), 2u);
    run("StandinClass", "Three");
    model->notify(ModelEvent{ModelFlag::tasks_changed});
    EXPECT_EQ(form->tasks().count(), 3u);
    // Closing keeps the list last read: with "Four" running the count stays 3, which shows that
    // on_show did not read it again.
    form->close();
    run("StandinClass", "Four");
    form->on_show();
    EXPECT_EQ(form->tasks().count(), 3u) << "a re-show reads the list only while shown";
}

TEST_F(TaskSwitcherTest, TapOnACellBringsItsProgramToTheFrontAndCloses) {
    start();
    run("StandinClass", "Alpha");
    run("StandinClass", "Beta");
    open();
    ASSERT_EQ(form->tasks().count(), 2u);
    // The newest program is in front: the older one is brought there.
    const HWND alpha = form->tasks()[0].window;
    // If Alpha were already in front, the check after the tap would pass without the tap having
    // done anything.
    ASSERT_NE(GetForegroundWindow(), alpha);
    tap_cell(0, 0);
    EXPECT_EQ(GetForegroundWindow(), alpha);
    EXPECT_FALSE(form->shown());
    EXPECT_EQ(application->form_count(), 0u);
}

TEST_F(TaskSwitcherTest, StopAsksToCloseShowsBusyAndTheCellGoesWithTheWindow) {
    start();
    run("StandinClass", "Alpha");
    test::SpawnedProcess& beta = run("StandinClass", "Beta");
    open();
    // The handle is kept because the list is read anew later, and index 1 is gone once Beta's
    // window is.
    const HWND window = form->tasks()[1].window;

    tap_stop(0, 1);
    EXPECT_EQ(beta.read_line(20s), "close");
    EXPECT_TRUE(row(0).marked(1));
    EXPECT_TRUE(cell_node(row(0), 1, u"iphoneWait").visible());
    EXPECT_FALSE(cell_node(row(0), 1, u"iconnode").visible());
    EXPECT_FALSE(cell_node(row(0), 0, u"iphoneWait").visible()) << "the other cell stays";
    ASSERT_EQ(form->closing(), std::vector<HWND>{window});

    // Exit code 0 means that the program ended by itself after the request; a program that is
    // forced to end gives another code, as the test of the second stop expects.
    EXPECT_EQ(beta.wait(20s), 0);
    // The form drops the entry once the window no longer exists, so the test waits for that before
    // it draws the frame that should notice it.
    ASSERT_TRUE(eventually([&] { return !IsWindow(window); }));
    frame();
    EXPECT_TRUE(form->closing().empty());
    ASSERT_EQ(form->tasks().count(), 1u);
    EXPECT_EQ(form->tasks()[0].title, u"Alpha");
    EXPECT_FALSE(cell_node(row(0), 1, u"stop").visible()) << "the cell is empty now";
}

TEST_F(TaskSwitcherTest, BusyImageShowsInTheCellOfItsOwnRow) {
    start();
    for (const char* title : {"A", "B", "C", "D", "E"}) {
        // These programs stay open when asked to close, so the busy image cannot vanish before it
        // is checked.
        run("StandinClass", title, {"--ignore-close"});
    }
    open();
    // At three a row, "E" is task 4: row 1, cell 1. Row 0 has a cell 1 as well, "B", which would
    // turn busy too if the mark were kept by cell number alone.
    tap_stop(1, 1); // "E"
    EXPECT_TRUE(row(1).marked(1));
    EXPECT_TRUE(cell_node(row(1), 1, u"iphoneWait").visible());
    EXPECT_FALSE(row(0).marked(1));
    EXPECT_FALSE(cell_node(row(0), 1, u"iphoneWait").visible());
    // A reload keeps the busy image of a window still asked to close.
    model->notify(ModelEvent{ModelFlag::tasks_changed});
    frame();
    EXPECT_TRUE(cell_node(row(1), 1, u"iphoneWait").visible());
}

// The second stop ends the program and reloads the list, which deletes the row whose button was
// tapped: the row must not be touched after that (the sanitizer build catches it).
TEST_F(TaskSwitcherTest, SecondStopEndsAProgramThatIgnoresTheClose) {
    start();
    run("StandinClass", "Alpha");
    test::SpawnedProcess& stubborn = run("StandinClass", "Stubborn", {"--ignore-close"});
    open();
    const HWND window = form->tasks()[1].window;
    // The first stop only asks; the program prints that it heard the request and stays.
    tap_stop(0, 1);
    EXPECT_EQ(stubborn.read_line(20s), "close");
    // Several frames, to see that drawing alone does not clear the mark while the window exists.
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(row(0).marked(1)) << "still busy while the program stays";

    tap_stop(0, 1);
    EXPECT_NE(stubborn.wait(20s), 0) << "ended, not closed";
    ASSERT_TRUE(eventually([&] { return !IsWindow(window); }));
    frame();
    frame();
    ASSERT_EQ(form->tasks().count(), 1u);
    EXPECT_EQ(form->tasks()[0].title, u"Alpha");
    // Stopping a program leaves the switcher open, whereas a tap on a cell closes it.
    EXPECT_TRUE(form->shown());
}

TEST_F(TaskSwitcherTest, AProgramThatMayNotBeClosedIgnoresStop) {
    start();
    run("StandinClass", "Alpha");
    // The first desktop window is never listed; a second one is, but may not be closed.
    run("DesktopExplorerWindow", "Desktop");
    test::SpawnedProcess& desk = run("DesktopExplorerWindow", "Second desk");
    open();
    ASSERT_EQ(form->tasks().count(), 2u);
    // Sorted by title, "Second desk" comes after "Alpha" and so is task 1, the cell tapped below.
    ASSERT_FALSE(form->tasks()[1].closable);
    // Two taps, because on other programs the second stop ends the process; here neither the
    // request nor the forced end may happen.
    for (int tap_number = 0; tap_number < 2; ++tap_number) {
        tap_stop(0, 1);
        EXPECT_FALSE(row(0).marked(1));
        EXPECT_FALSE(cell_node(row(0), 1, u"iphoneWait").visible());
        EXPECT_TRUE(form->closing().empty());
    }
    // No line is expected, so this waits out its full time; hence 300 milliseconds and not the 20
    // seconds used where an answer must come.
    EXPECT_EQ(desk.read_line(300ms), std::nullopt) << "no close request";
    EXPECT_TRUE(IsWindow(form->tasks()[1].window));
}

} // namespace
