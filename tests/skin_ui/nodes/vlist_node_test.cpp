/*
 * Drives a virtual list through whole skin forms: a test opens a form template, sends it pointer
 * events, keys or ticks, and mostly compares a painted column of pixels with the colours the items
 * should have. An item's colour is computed from its index, so a pixel tells which item is shown
 * where. The provider makes rows on demand and records the indexes asked for and clicked, while
 * the rows record their fills and events and count how many are alive. After a refresh or a jump
 * the new rows appear with the next layout, so frame() or layout() has to run before a row is
 * looked up.
 */
#include "ce/display/surface.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;

constexpr std::uint16_t background = 0x1234;
constexpr std::uint16_t pressed_colour = 0xF800;
constexpr std::uint16_t tap_colour = 0x07E0;
constexpr std::uint16_t highlight_colour = 0x0842;
// Used both in the row templates and in the expected positions, so the two stay in step.
constexpr int row_height = 20;

// The colour a row of the item shows when not pressed.
std::uint16_t item_colour(int index) {
    // Gives 1 to 0x7FF, for example 1 for item 0 and 403 for item 70000, and so never the
    // background, pressed or highlight colour. Two items share a colour when their indexes differ
    // by a multiple of 2047. The tap colour does lie in this range, at item 2015, so the tests
    // that show it keep to 50 items.
    return static_cast<std::uint16_t>(index % 0x7FF + 1);
}

// A node that fills its rectangle with the colour of its "rgb" integer; with "tap" set it takes
// the press as a button does and calls on_release with each event after the press.
class Swatch : public Node {
public:
    void load(Properties& properties, const SkinElement& element) override {
        Node::load(properties, element);
        colour = static_cast<std::uint16_t>(properties.get_int(element, u"rgb", 0));
        takes_press = properties.get_int(element, u"tap", 0) != 0;
    }
    void draw(const SurfaceView& target, Point offset) override {
        target.fill(offset, size(), SolidFillOp(colour));
    }
    bool pointer_button(const PointerEvent& event) override {
        // A plain swatch refuses the press, so a row covered by swatches can still be pressed
        // itself.
        if (!takes_press) {
            return false;
        }
        if (!event.pressed) {
            releases.push_back(event);
            // The handler may delete this node along with its form. The event is therefore stored
            // before the call, and no member is used after it.
            if (on_release) {
                on_release();
            }
        }
        return true;
    }

    std::uint16_t colour = 0;
    bool takes_press = false;
    std::vector<PointerEvent> releases;
    std::function<void()> on_release;
};

// A row from a skin template whose "#vlist_normal" shows its item's colour.
class TestRow : public ListItem {
public:
    // The count goes up here and down in the destructor. It is static and outlives a test, so
    // exact counts rely on every test ending with its rows destroyed.
    TestRow(Properties& properties, const std::u16string& name) {
        ++alive;
        load_named(properties, name);
    }
    ~TestRow() override { --alive; }

    void fill(VListNode& /*list*/, bool first_time) override {
        fills.push_back({index, first_time});
        // A missing child or one of another type gives null, and then the fill is only recorded.
        if (auto* normal = dynamic_cast<Swatch*>(find_child(u"#vlist_normal"))) {
            normal->colour = item_colour(index);
            // The colour is written straight into the field, which by itself asks for no redraw.
            normal->mark_redraw();
        }
    }
    bool pointer_button(const PointerEvent& event) override {
        // Recorded before the event is passed on, because a child's handler may delete the list
        // and this row during the call below.
        events.push_back(event);
        return ListItem::pointer_button(event);
    }

    static inline int alive = 0;
    std::vector<std::pair<int, bool>> fills;
    std::vector<PointerEvent> events;
};

class Provider : public ListProvider {
public:
    explicit Provider(Properties& properties)
        : properties_(properties) {}

    std::unique_ptr<ListItem> create_item(VListNode& /*list*/, int index) override {
        // The request is recorded even when no row comes back, so made lists what was asked for
        // and not what exists.
        made.push_back(index);
        // A null row tells the list that the item no longer exists; the list then lowers its count
        // and renumbers the rows below.
        if (missing.count(index) != 0) {
            return nullptr;
        }
        auto row = std::make_unique<TestRow>(properties_, row_template);
        // Read from the set when the row is made, so a later change to unselectable does not reach
        // rows that are already live.
        row->selectable = unselectable.count(index) == 0;
        return row;
    }
    void on_item_click(VListNode& list, int index) override {
        // Recorded before the handler, which may destroy the list. The provider belongs to the
        // fixture and outlives the form.
        clicks.push_back(index);
        if (on_click) {
            on_click(list, index);
        }
    }

    std::u16string row_template = u"Row";
    std::set<int> missing;
    std::set<int> unselectable;
    std::vector<int> made;
    std::vector<int> clicks;
    std::function<void(VListNode&, int)> on_click;

private:
    Properties& properties_;
};

PointerEvent press(int x, int y, std::uint32_t time = 0) {
    return {x, y, time, 0, true, false};
}
// Builds the same event as release(); what it means depends on whether it goes to pointer_move or
// to pointer_button.
PointerEvent move(int x, int y, std::uint32_t time) {
    return {x, y, time, 0, false, false};
}
PointerEvent release(int x, int y, std::uint32_t time) {
    return {x, y, time, 0, false, false};
}
// A release whose position does not count: the last flag is no_position, and the zeros are not a
// place.
PointerEvent lost(std::uint32_t time) {
    return {0, 0, time, 0, false, true};
}

class VList : public testing::Test {
protected:
    void SetUp() override {
        register_node_type(u"node", &make_node<Node>);
        register_node_type(u"vlist", &make_node<VListNode>);
        register_node_type(u"swatch", &make_node<Swatch>);
        std::map<std::u16string, std::uint16_t> strings;
        std::vector<std::u16string> order;
        // Gives a string its index in the skin's pool, in order of first use. Templates store only
        // these indexes, so the strings must be written below in the same order.
        const auto s = [&](const std::u16string& text) {
            const auto [it, added] =
                strings.emplace(text, static_cast<std::uint16_t>(order.size()));
            if (added) {
                order.push_back(text);
            }
            return it->second;
        };
        const auto typed = [&](const std::u16string& type, const std::u16string& id) {
            return SkinElementSource().string(u"type", s(type)).string(u"id", s(id));
        };
        const auto swatch = [&](const std::u16string& id, std::uint16_t colour) {
            return typed(u"swatch", id).integer(u"rgb", colour);
        };
        SkinFileBuilder builder;
        builder.element(u"Form", SkinElementSource().child(typed(u"vlist", u"list")));
        builder.element(u"FormBorders",
                        SkinElementSource().child(typed(u"vlist", u"list")
                                                      .point(u"scroll_border_min", 0, 10)
                                                      .point(u"scroll_border_max", 0, 10)));
        // Anchored at the minimum side and growing, this list takes its height from its rows:
        // three of them make it 60 high in a form of 400.
        builder.element(
            u"FormGrow",
            SkinElementSource().child(
                typed(u"vlist", u"list").string(u"anchor_y", s(u"MIN_SIDE")).integer(u"grow", 1)));
        // The whole 4 by 4 picture is both the source and the part that stretches. Being one flat
        // colour, it looks the same at any size.
        test::SkinPictureEntry whole;
        whole.stretch_end_x = whole.source_end_x = 4;
        whole.stretch_end_y = whole.source_end_y = 4;
        builder.picture(u"highlight");
        test::write_bmp(device.host("Program Files/Hearthpane/skins/bin/highlight.bmp"), 4, 4,
                        highlight_colour);
        builder.element(
            u"FormHighlight",
            SkinElementSource().child(typed(u"vlist", u"list").picture(u"highlight", whole)));
        // The pressed swatch comes after the normal one and covers it whenever it is visible.
        builder.element(u"Row", SkinElementSource()
                                    .point(u"design_size", 0, row_height)
                                    .child(swatch(u"#vlist_normal", 0))
                                    .child(swatch(u"#vlist_pressed", pressed_colour)));
        // A row with a button-like child over its left half.
        builder.element(u"ButtonRow", SkinElementSource()
                                          .point(u"design_size", 0, row_height)
                                          .child(swatch(u"#vlist_normal", 0))
                                          .child(swatch(u"#vlist_pressed", pressed_colour))
                                          .child(swatch(u"tap", tap_colour)
                                                     .integer(u"tap", 1)
                                                     .string(u"anchor_x", s(u"MIN_SIDE"))
                                                     .point(u"design_size", 50, 0)));
        builder.font(u"12");
        // Has to follow the templates, since building one may still add strings to the pool.
        for (const std::u16string& text : order) {
            builder.string(text);
        }
        builder.write(device.host("Program Files/Hearthpane/skins/bin/list.skin"));
        ScreenInfo screen;
        screen.width = 480;
        screen.height = 640;
        screen.dpi = 96;
        // A fatal failure here keeps the test body from running without a skin.
        ASSERT_TRUE(properties.load_skin(u"%app_path%/skins/bin/list.skin", screen));
    }
    void TearDown() override {
        // The form takes its list and rows with it, which brings TestRow::alive back to 0 before
        // the next test, and no node is left when its type is unregistered.
        form.reset();
        for (const char16_t* type : {u"node", u"vlist", u"swatch"}) {
            unregister_node_type(type);
        }
    }

    // Loads the form template, gives its list the provider and the count, and lays it out.
    VListNode& open(const std::u16string& name, int count, Point size = {100, 400}) {
        // Replaces any earlier form, so a list or row from a previous open() is gone.
        form = std::make_unique<Element>();
        EXPECT_TRUE(form->load_named(properties, name));
        auto* found = dynamic_cast<VListNode*>(form->find_child(u"list"));
        EXPECT_NE(found, nullptr);
        form_size = size;
        // The provider and the count must be in place before the layout, which is when the list
        // asks for its rows.
        found->set_provider(&provider);
        found->refresh(count);
        layout();
        return *found;
    }
    void layout() {
        form->set_horizontal(0, form_size.x);
        form->set_vertical(0, form_size.y);
    }
    // A frame as the form stack paints it, onto a fresh background.
    const ce::Surface& frame() {
        // The layout lets the list make and drop rows for its current scroll position before it is
        // painted.
        layout();
        screen.recreate(form_size);
        screen.fill({0, 0}, form_size, SolidFillOp(background));
        form->paint(screen, {0, 0});
        // The surface belongs to the fixture and is redrawn by the next frame(), so a result must
        // be read before that call.
        return *screen.surface();
    }
    static std::uint16_t pixel(const ce::Surface& surface, int x, int y) {
        return surface.row(y)[x];
    }
    // The rows' colours down column x: item `top` starts at y = offset and each item is a row
    // tall; `pressed` shows the pressed colour. Above and below the items the background shows.
    void expect_items(const ce::Surface& surface, int top, int offset, int count, int x = 75,
                      int pressed = -1, int bottom = -1) {
        if (bottom < 0) {
            bottom = surface.height();
        }
        for (int y = 0; y < surface.height(); ++y) {
            // The test for a negative distance is needed because integer division rounds toward
            // zero: with offset 10, y = 5 would give -5 / 20 = 0 and count as the first item. With
            // offset -10, y = 0 to 9 is slot 0 and y = 10 starts slot 1.
            const int slot = y - offset < 0 ? -1 : (y - offset) / row_height;
            const int index = top + slot;
            std::uint16_t expected = background;
            if (slot >= 0 && index < count && y < bottom) {
                expected = index == pressed ? pressed_colour : item_colour(index);
            }
            // Stops at the first wrong pixel, but leaves only this helper; the calling test goes
            // on.
            ASSERT_EQ(pixel(surface, x, y), expected) << "at y " << y;
        }
    }
    // A pen stroke of 150 pixels up in 50 ms (3000 pixels per second), let go or not.
    void stroke_up(bool let_go) {
        form->pointer_button(press(50, 380, 0));
        for (int step = 1; step <= 5; ++step) {
            // The pen passes 350, 320, 290, 260 and 230, 10 ms apart, and the release comes at the
            // last place and time.
            form->pointer_move(move(50, 380 - 30 * step, 10 * step));
        }
        if (let_go) {
            form->pointer_button(release(50, 230, 50));
        }
    }
    // Where item 0 would be: the content's top relative to the list's top.
    static double content_top(const VListNode& list) {
        // scroll() is the offset of the first live row and starts anew as rows leave at the top,
        // so it cannot measure the way travelled. With row 30 first and a scroll of -10 the result
        // is -610. It holds only while all rows above are row_height tall.
        const int top = list.rows().empty() ? 0 : list.rows().front()->index;
        return list.scroll() - top * row_height;
    }
    static TestRow& row_of(const VListNode& list, int index) {
        for (const auto& row : list.rows()) {
            if (row->index == index) {
                return static_cast<TestRow&>(*row);
            }
        }
        // There is no row to refer to, so the exception ends the test as failed.
        throw std::runtime_error("no live row for the index");
    }

    test::ScratchDevice device;
    Properties properties;
    // Holds a reference to properties, which is declared before it. The form comes after it and is
    // destroyed earlier, so the list never outlives its provider.
    Provider provider{properties};
    std::unique_ptr<Element> form;
    Point form_size;
    RenderSurface screen;
};

TEST_F(VList, RowsAreMadeOnlyForTheItemsInView) {
    VListNode& list = open(u"Form", 100000, {100, 100});
    expect_items(frame(), 0, 0, 100000);
    EXPECT_EQ(provider.made, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(TestRow::alive, 5);
    // One fill, marked as the first: painting again does not fill a live row anew.
    EXPECT_EQ(row_of(list, 3).fills, (std::vector<std::pair<int, bool>>{{3, true}}));

    list.scroll_to(70000);
    expect_items(frame(), 70000, 0, 100000);
    EXPECT_EQ(TestRow::alive, 5);

    // A drag of 30 pixels up: one row scrolled out whole, two more scrolled in.
    form->pointer_button(press(50, 90, 0));
    // The first move of 15 leaves the slop and starts the drag, the second completes the 30
    // pixels. Item 70001 then starts at 20 - 30 = -10 and item 70006 at 90.
    form->pointer_move(move(50, 75, 10));
    form->pointer_move(move(50, 60, 20));
    expect_items(frame(), 70001, -10, 100000);
    EXPECT_EQ(list.rows().front()->index, 70001);
    EXPECT_EQ(TestRow::alive, 6); // the two partly shown rows and four between

    list.update_row(70002);
    EXPECT_EQ(row_of(list, 70002).fills.back(), (std::pair<int, bool>{70002, false}));
    list.update_row(90000); // not live: nothing
    list.update_rows();
    // One fill when the drag brought the row in and one from update_rows; update_row(70002) did
    // not touch it.
    EXPECT_EQ(row_of(list, 70005).fills.size(), 2u);

    list.refresh(3);
    // The rows go at once with the refresh. The new ones come with the next frame and start at
    // item 0, although the list was scrolled far down.
    EXPECT_EQ(TestRow::alive, 0);
    expect_items(frame(), 0, 0, 3);
}

TEST_F(VList, ATapPressesAndClicksItsRow) {
    VListNode& list = open(u"Form", 50);
    frame();
    // y = 45 lies in the third row, 40 to 59, which is item 2.
    form->pointer_button(press(60, 45, 0));
    expect_items(frame(), 0, 0, 50, 75, 2);
    form->pointer_button(release(60, 45, 80));
    EXPECT_EQ(provider.clicks, (std::vector<int>{2}));
    EXPECT_EQ(list.pressed_row(), nullptr);
    expect_items(frame(), 0, 0, 50);
}

TEST_F(VList, TheSlopDecidesBetweenATapAndADrag) {
    struct Case {
        int dx;
        int dy;
        bool click;
    };
    // At (9, 9) the pen is almost 13 pixels away and it is still a tap, so each axis is judged by
    // itself: 10 pixels on either one end the tap, even sideways.
    for (const Case c : {Case{9, 9, true}, Case{-9, -9, true}, Case{10, 0, false},
                         Case{0, -10, false}, Case{0, 10, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        provider.clicks.clear();
        // A fresh list for each case, so that the scroll of an earlier drag does not move item 10
        // away from y = 210.
        VListNode& list = open(u"Form", 50);
        frame();
        form->pointer_button(press(60, 210, 0));
        TestRow& row = row_of(list, 10);
        form->pointer_move(move(60 + c.dx, 210 + c.dy, 20));
        EXPECT_EQ(list.pressed_row() == &row, c.click);
        if (!c.click) {
            // When a drag takes over, the row is told by a release without a position, so it can
            // drop its pressed look without counting a click.
            ASSERT_FALSE(row.events.empty());
            EXPECT_FALSE(row.events.back().pressed);
            EXPECT_TRUE(row.events.back().no_position);
        }
        form->pointer_button(release(60 + c.dx, 210 + c.dy, 40));
        EXPECT_EQ(provider.clicks, c.click ? std::vector<int>{10} : std::vector<int>{});
    }
}

TEST_F(VList, ALostCaptureClicksNothing) {
    VListNode& list = open(u"Form", 50);
    frame();
    form->pointer_button(press(60, 5, 0));
    TestRow& row = row_of(list, 0);
    form->pointer_button(lost(30));
    EXPECT_TRUE(provider.clicks.empty());
    EXPECT_EQ(list.pressed_row(), nullptr);
    // The row must hear of the lost capture too, or it would stay in its pressed look.
    EXPECT_TRUE(row.events.back().no_position);
    expect_items(frame(), 0, 0, 50);
}

TEST_F(VList, ARowChildThatTakesThePressGetsTheReleaseInstead) {
    provider.row_template = u"ButtonRow";
    VListNode& list = open(u"Form", 50);
    frame();
    form->pointer_button(press(10, 45, 0));
    // The row stays unpressed: its child shows over the left, its item colour on the right.
    const ce::Surface& shown = frame();
    expect_items(shown, 0, 0, 50);
    EXPECT_EQ(pixel(shown, 10, 45), tap_colour);
    // The reference stays good through both presses, because nothing scrolls or refreshes the list
    // and row 2 stays live.
    auto& tap = dynamic_cast<Swatch&>(*row_of(list, 2).find_child(u"tap"));
    form->pointer_button(release(12, 46, 50));
    ASSERT_EQ(tap.releases.size(), 1u);
    // The child gets the position relative to itself: row 2 starts at y = 40, so 46 becomes 6,
    // while x stays 12 at the left edge.
    EXPECT_EQ(tap.releases[0].x, 12);
    EXPECT_EQ(tap.releases[0].y, 6);
    EXPECT_FALSE(tap.releases[0].no_position);
    EXPECT_TRUE(provider.clicks.empty());
    EXPECT_EQ(list.pressed_row(), nullptr);

    // A lost capture reaches the child as a release without a position.
    form->pointer_button(press(10, 45, 100));
    form->pointer_button(lost(120));
    ASSERT_EQ(tap.releases.size(), 2u);
    EXPECT_TRUE(tap.releases[1].no_position);
    EXPECT_TRUE(provider.clicks.empty());
}

// A click handler may refresh the list or close the form; the list is done with the row and with
// itself before the handler runs.
TEST_F(VList, AClickHandlerMayRefreshTheListOrDeleteIt) {
    VListNode& list = open(u"Form", 50);
    frame();
    bool row_released_first = false;
    provider.on_click = [&](VListNode& clicked, int index) {
        // The clicked row must still be live when the handler runs, otherwise this lookup throws.
        const TestRow& row = row_of(clicked, index);
        // The result is kept outside the handler, since the refresh that follows destroys the row.
        // It needs all three: no pressed row in the list, a release as the row's last event, and
        // the pressed swatch hidden.
        row_released_first = clicked.pressed_row() == nullptr && !row.events.back().pressed &&
                             !row.find_child(u"#vlist_pressed")->visible();
        clicked.refresh(5);
    };
    form->pointer_button(press(60, 45, 0));
    form->pointer_button(release(60, 45, 30));
    EXPECT_TRUE(row_released_first);
    EXPECT_EQ(list.count(), 5);
    expect_items(frame(), 0, 0, 5);

    // From here on the list reference is dead, so the checks below use only the form pointer and
    // the static row count.
    provider.on_click = [&](VListNode&, int) { form.reset(); };
    form->pointer_button(press(60, 45, 100));
    form->pointer_button(release(60, 45, 130));
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(TestRow::alive, 0);
}

TEST_F(VList, ARowChildsHandlerMayDeleteTheList) {
    provider.row_template = u"ButtonRow";
    VListNode& list = open(u"Form", 50);
    frame();
    form->pointer_button(press(10, 45, 0));
    auto& tap = dynamic_cast<Swatch&>(*row_of(list, 2).find_child(u"tap"));
    // The release travels from the form through the list and the row to this child. All of them
    // are destroyed while that call is still returning, so none may use its members once the
    // child's handler has run.
    tap.on_release = [&] { form.reset(); };
    form->pointer_button(release(10, 45, 30));
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(TestRow::alive, 0);
}

TEST_F(VList, AFlingIsClampedAndSlowedByFriction) {
    VListNode& list = open(u"Form", 1000);
    frame();
    // The pen stays down, so the content can be checked before any fling. The full 150 pixels
    // count, including those spent inside the slop.
    stroke_up(false);
    EXPECT_EQ(content_top(list), -150.0); // the content followed the pen
    form->pointer_button(release(50, 230, 50));
    // The stroke ran at 3000 pixels per second and is cut to 2000; upward speeds are negative.
    EXPECT_EQ(list.speed(), -2000.0);

    // The tick moves the content by the speed it had before, 2000 * 0.01 = 20 pixels, and slows it
    // afterwards. Friction is twice the speed plus 9 per second: 4009 * 0.01 = 40.09, which leaves
    // -1959.91.
    list.tick(0.01);
    EXPECT_DOUBLE_EQ(content_top(list), -170.0);
    EXPECT_DOUBLE_EQ(list.speed(), -2000.0 + (2000.0 * 2.0 + 9.0) * 0.01);

    double last = content_top(list);
    int frames = 0;
    // The limit on frames keeps a list that never comes to rest from hanging the test.
    while (list.speed() != 0.0 && frames < 1000) {
        list.tick(1.0 / 60.0);
        const ce::Surface& shown = frame();
        // The content keeps moving up and the rows keep up with it.
        const int top = list.rows().front()->index;
        // Rounds down and not toward zero: a scroll of -10.5 puts the row at -11, where a plain
        // cast would give -10.
        const int offset = static_cast<int>(std::floor(list.scroll()));
        expect_items(shown, top, offset, 1000);
        ASSERT_LT(content_top(list), last);
        last = content_top(list);
        // 400 pixels hold 20 rows, or 21 when the first and the last are partly shown.
        ASSERT_LE(TestRow::alive, 21);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_GT(list.rows().front()->index, 30);
}

TEST_F(VList, PastItsTopTheContentFollowsLessAndSpringsBack) {
    VListNode& list = open(u"Form", 100);
    frame();
    form->pointer_button(press(50, 100, 0));
    form->pointer_move(move(50, 110, 10)); // leaves the slop: followed fully
    EXPECT_EQ(list.scroll(), 10.0);
    form->pointer_move(move(50, 130, 20));
    // Past the top a move counts less the further the content is pulled: at 10 pixels the factor
    // is 1 - 20 / 400 = 0.95, so 20 pixels add 19 and the scroll becomes 29. The factor reaches 0
    // at 200, half the list's height, which is why the loop below never gets past that.
    EXPECT_DOUBLE_EQ(list.scroll(), 10.0 + 20.0 * (1.0 - 2.0 * 10.0 / 400.0));
    for (int step = 1; step <= 300; ++step) {
        form->pointer_move(move(50, 130 + 10 * step, 20 + 10 * step));
        ASSERT_LE(list.scroll(), 200.0);
    }
    EXPECT_GT(list.scroll(), 195.0);
    const double overshoot = list.scroll();
    form->pointer_button(release(50, 3130, 3020));
    // The pen was moving at 1000 pixels per second when let go, but a list pulled past its top
    // gets no fling, only the way back.
    EXPECT_EQ(list.speed(), 0.0);
    list.tick(0.1);
    EXPECT_DOUBLE_EQ(list.scroll(), overshoot - 40.0);
    expect_items(frame(), 0, static_cast<int>(std::floor(list.scroll())), 100);
    // More time than the way back needs, so the check shows that the content stops exactly at 0
    // and does not run past it.
    for (int i = 0; i < 10; ++i) {
        list.tick(0.1);
    }
    EXPECT_EQ(list.scroll(), 0.0);
    expect_items(frame(), 0, 0, 100);
}

TEST_F(VList, APressOnAMovingListBrakesItAndPressesNoRow) {
    VListNode& list = open(u"Form", 1000);
    frame();
    stroke_up(true);
    // Friction of 4009 * 0.1 leaves a speed of -1599.1, so the list is still well in motion when
    // the press comes.
    list.tick(0.1);
    const double speed = list.speed();
    ASSERT_LT(speed, 0.0);

    form->pointer_button(press(50, 100, 200));
    EXPECT_EQ(list.pressed_row(), nullptr);
    // The braking of one tick is (1599.1 * 2 + 9) * 5 * 0.01 = 160.36, which leaves -1438.74.
    list.tick(0.01);
    // Five times the friction while the pen holds the list.
    EXPECT_DOUBLE_EQ(list.speed(), speed + (-speed * 2.0 + 9.0) * 5.0 * 0.01);
    const ce::Surface& shown = frame();
    for (int y = 0; y < 400; ++y) {
        ASSERT_NE(pixel(shown, 75, y), pressed_colour) << "at y " << y;
    }
    // Let go where it was caught: no fling and no click.
    form->pointer_button(release(50, 100, 260));
    EXPECT_EQ(list.speed(), 0.0);
    EXPECT_TRUE(provider.clicks.empty());
}

TEST_F(VList, PastItsEndTheContentSpringsBackToTheBottom) {
    VListNode& list = open(u"Form", 30);
    // The count itself is a valid target and means the end. 30 rows are 600 pixels, so in a list
    // of 400 the content rests at -200 with item 10 at the top.
    list.scroll_to(30);
    expect_items(frame(), 10, 0, 30);
    form->pointer_button(press(50, 300, 0));
    for (int step = 1; step <= 20; ++step) {
        form->pointer_move(move(50, 300 - 10 * step, 10 * step));
    }
    // The pen moved 200 pixels, but past the end the content follows less, so only a lower limit
    // is checked.
    const double pulled = content_top(list);
    EXPECT_LT(pulled, -200.0 - 100.0); // items 10 to 29 end more than 100 pixels above the bottom
    form->pointer_button(release(50, 100, 210));
    EXPECT_EQ(list.speed(), 0.0);
    list.tick(0.1);
    // Back by 40 pixels in a tenth of a second, the same as at the top but in the other direction.
    EXPECT_DOUBLE_EQ(content_top(list), pulled + 40.0);
    for (int i = 0; i < 20; ++i) {
        list.tick(0.1);
    }
    expect_items(frame(), 10, 0, 30);
}

TEST_F(VList, ScrollingToTheEndFillsUpwardToTheBottomBorder) {
    VListNode& list = open(u"FormBorders", 50);
    // The border moves the first item down to y = 10 but does not clip: rows go on to the bottom
    // edge of the surface while there are items left.
    expect_items(frame(), 0, 10, 50);

    list.scroll_to(50);
    // The jump drops the rows at once; new ones are made by the layout in frame().
    EXPECT_TRUE(list.rows().empty());
    // Item 49 ends on the bottom border at 390, item 31 starts on the top border.
    expect_items(frame(), 31, 10, 50, 75, -1, 390);
    EXPECT_EQ(list.rows().back()->index, 49);
    // The next tick fills the top border area, and there the list rests.
    list.tick(0.1);
    expect_items(frame(), 30, -10, 50, 75, -1, 390);
    // A second tick must change nothing, which shows that the list has settled and does not keep
    // creeping.
    list.tick(0.1);
    expect_items(frame(), 30, -10, 50, 75, -1, 390);
}

TEST_F(VList, AnItemThatVanishesAboveMovesTheRowsUpOneIndex) {
    VListNode& list = open(u"Form", 100);
    list.scroll_to(50);
    frame();
    // Set only after item 50 is at the top, so the list finds out that 49 is gone when the drag
    // brings it into view.
    provider.missing = {49};
    form->pointer_button(press(50, 100, 0));
    form->pointer_move(move(50, 130, 10));
    frame();
    // The null row for 49 takes one item off the count, and the drag goes on filling upward with
    // item 48.
    EXPECT_EQ(list.count(), 99);
    std::vector<int> indexes;
    for (const auto& row : list.rows()) {
        indexes.push_back(row->index);
    }
    ASSERT_FALSE(indexes.empty());
    EXPECT_EQ(indexes.front(), 47); // 30 pixels above item 49 (was 50): items 48 and 47
    for (std::size_t i = 1; i < indexes.size(); ++i) {
        // The renumbering must leave no gap and no duplicate, or later fills and clicks would go
        // to the wrong item.
        EXPECT_EQ(indexes[i], indexes[i - 1] + 1);
    }
    // The row that showed item 50 is now item 49.
    EXPECT_EQ(row_of(list, 49).fills.front().first, 50);
}

TEST_F(VList, KeysMoveACursorOverTheSelectableRows) {
    provider.unselectable = {18};
    // 410 pixels show 20 whole rows and the upper half of item 20.
    VListNode& list = open(u"Form", 100, {100, 410});
    frame();
    EXPECT_FALSE(list.key({KeyCode::Enter, true, true})); // no cursor yet
    EXPECT_FALSE(list.key({KeyCode::Up, false, false}));  // key-up events are not taken

    EXPECT_TRUE(list.key({KeyCode::Up, true, true}));
    // With no cursor yet, Up starts from the bottom of the view.
    EXPECT_EQ(list.cursor(), 20); // the last visible row, partly shown
    EXPECT_EQ(list.scroll(), 0.0);
    EXPECT_TRUE(list.key({KeyCode::Up, true, true}));
    EXPECT_EQ(list.cursor(), 19);
    EXPECT_TRUE(list.key({KeyCode::Up, true, true}));
    EXPECT_EQ(list.cursor(), 17); // 18 is not selectable
    EXPECT_TRUE(list.key({KeyCode::Enter, true, true}));
    EXPECT_EQ(provider.clicks, (std::vector<int>{17}));

    // Down onto the partly shown row scrolls by its height.
    list.key({KeyCode::Down, true, true});
    list.key({KeyCode::Down, true, true});
    EXPECT_EQ(list.cursor(), 20);
    // Only 10 pixels of item 20 were hidden, but the list moves by the full 20, so the row now
    // covers 380 to 400 in a view of 410. Item 18 was passed over on the way down too.
    EXPECT_EQ(list.scroll(), -20.0);
    expect_items(frame(), 1, 0, 100);
    EXPECT_FALSE(list.key({KeyCode::Left, true, true}));

    // A press takes the cursor away.
    form->pointer_button(press(50, 5, 0));
    EXPECT_FALSE(list.key({KeyCode::Down, true, true})); // not while a row is pressed
    form->pointer_button(release(50, 5, 10));
    // -1 means no cursor; it stays away after the release.
    EXPECT_EQ(list.cursor(), -1);
}

// The cursor's next row may lie just past the view's edge, where no row was made yet.
TEST_F(VList, TheCursorMovesOnPastRowsThatFitTheViewExactly) {
    // 400 pixels hold exactly items 0 to 19, so item 20 has no row until the cursor asks for it.
    VListNode& list = open(u"Form", 100);
    frame();
    list.key({KeyCode::Up, true, true});
    ASSERT_EQ(list.cursor(), 19);
    list.key({KeyCode::Down, true, true});
    EXPECT_EQ(list.cursor(), 20);
    EXPECT_EQ(list.scroll(), -20.0);
    expect_items(frame(), 1, 0, 100);

    list.scroll_to(10);
    frame();
    list.key({KeyCode::Down, true, true});
    // The jump has dropped the old cursor at 20, so Down starts again from the first visible row.
    ASSERT_EQ(list.cursor(), 10);
    list.key({KeyCode::Up, true, true});
    EXPECT_EQ(list.cursor(), 9);
    expect_items(frame(), 9, 0, 100);

    // Past rows the cursor cannot stop on, to the next one that it can.
    provider.unselectable = {20, 21, 22, 23, 24};
    // The list is opened again because rows take their selectable flag when they are made.
    VListNode& headed = open(u"Form", 100);
    frame();
    headed.key({KeyCode::Up, true, true});
    headed.key({KeyCode::Down, true, true});
    EXPECT_EQ(headed.cursor(), 25);
    // Item 25 ends at 26 * 20 = 520, so the content moves up by 120 and item 6 is at the top.
    expect_items(frame(), 6, 0, 100);
}

TEST_F(VList, TheHighlightCoversTheCursorRow) {
    VListNode& list = open(u"FormHighlight", 100);
    frame();
    list.key({KeyCode::Down, true, true});
    list.key({KeyCode::Down, true, true});
    ASSERT_EQ(list.cursor(), 1);
    const ce::Surface& shown = frame();
    for (int y = 0; y < 400; ++y) {
        // The left edge, the middle and the right edge, to show that the highlight spans the whole
        // width of the row.
        for (int x : {0, 50, 99}) {
            const std::uint16_t expected = y / 20 == 1 ? highlight_colour : item_colour(y / 20);
            ASSERT_EQ(pixel(shown, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(VList, RowsGrowAtTheirPace) {
    VListNode& list = open(u"Form", 50);
    frame();
    TestRow& row = row_of(list, 3);
    row.set_design_size({0, 40});
    // The row grows by 10 pixels in 0.05 seconds, from 20 to 30, and the next tick takes it
    // exactly to the new height of 40.
    list.tick(0.05);
    EXPECT_DOUBLE_EQ(row.cached_height, 30.0);
    list.tick(0.05);
    EXPECT_DOUBLE_EQ(row.cached_height, 40.0);
    const ce::Surface& shown = frame();
    for (int y = 0; y < 400; ++y) {
        // Item 3 now covers y 60 to 99 and the items after it are 20 pixels lower than before: y =
        // 100 gives item 4.
        const int index = y < 60 ? y / 20 : y < 100 ? 3 : (y - 100) / 20 + 4;
        ASSERT_EQ(pixel(shown, 75, y), item_colour(index)) << "at y " << y;
    }
}

TEST_F(VList, AGrowingListFillsTheScreenHeightNotItsOwn) {
    VListNode& list = open(u"FormGrow", 3);
    EXPECT_EQ(list.height(), 60);
    expect_items(frame(), 0, 0, 3);

    list.refresh(100);
    layout();
    const int screen_height = read_screen_info().height;
    // If the screen were no taller than the form, the test could not tell which of the two heights
    // the list fills.
    ASSERT_GT(screen_height, 400);
    // The rows are made for the whole screen height, so the list can ask for that much even though
    // the form grants it only 400.
    EXPECT_GE(static_cast<int>(list.rows().size()) * row_height, screen_height);
    EXPECT_EQ(list.preferred_height().preferred, static_cast<int>(list.rows().size()) * row_height);
    EXPECT_EQ(list.height(), 400); // as tall as the form lets it be
    // A list sized by its content cannot be pulled past its top.
    form->pointer_button(press(50, 100, 0));
    form->pointer_move(move(50, 130, 10));
    EXPECT_EQ(list.scroll(), 0.0);
}

} // namespace
