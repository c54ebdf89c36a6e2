/*
 * Checks that a progress node turns its level into the length of its "#line" child, across for a
 * bar and upward for a column. Each test loads a template, sets a level and lays the form out
 * again before it compares sizes or pixels, because a new level just marks the layout as due.
 */
#include "tests/skin_ui/nodes/node_skin.h"

namespace {

using test::ground;
using test::inside;
using test::SkinElementSource;
using test::SkinFileBuilder;

constexpr std::uint16_t bar = 0xFFE0;
constexpr std::uint16_t mark = 0x001F;

// A 100 x 20 form holding a bar ("#line" growing from the left over the whole height, and a
// fixed 4 x 4 mark at the top right placed by its anchors) or a column (growing upward from the
// bottom).
class ProgressNodeTest : public test::NodeSkin {
protected:
    void load(const std::u16string& name) {
        const SkinElementSource bar_line =
            swatch(u"#line", bar).string(u"anchor_x", s(u"MIN_SIDE"));
        const SkinElementSource column_line =
            swatch(u"#line", bar).string(u"anchor_y", s(u"MAX_SIDE"));
        const SkinElementSource corner = swatch(u"mark", mark)
                                             .string(u"anchor_x", s(u"MAX_SIDE"))
                                             .string(u"anchor_y", s(u"MIN_SIDE"))
                                             .point(u"design_size", 4, 4);
        load_form(SkinFileBuilder()
                      .element(u"Bar", SkinElementSource().child(
                                           typed(u"progress", u"p").child(bar_line).child(corner)))
                      .element(u"Column", SkinElementSource().child(
                                              typed(u"progress", u"p").child(column_line))),
                  name, {100, 20});
        progress = &node<ProgressNode>(u"p");
    }

    ProgressNode* progress = nullptr;
};

TEST_F(ProgressNodeTest, TheLineTakesTheLevelsShareOfTheWidth) {
    load(u"Bar");
    struct Case {
        double level;
        int width;
    };
    // Fractions of a pixel are dropped: 0.005 of 100 is 0.5 and gives 0. Levels outside 0 to 1 are
    // held at the ends.
    const Case cases[] = {{0.333, 33}, {0.005, 0}, {1.0, 100}, {0.5, 50}, {1.5, 100}, {-2.0, 0}};
    Node& line = *progress->find_child(u"#line");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        progress->set_level(c.level);
        relayout();
        EXPECT_EQ(line.width(), c.width);
        EXPECT_EQ(line.height(), 20);
        // The mark is tested first because it is the later child and covers the line, as at level
        // 1.0, where both reach x 96 to 99.
        test::expect_pixels(*draw(ground), [&c](int x, int y) {
            if (inside(x, y, 96, 0, 4, 4)) {
                return mark;
            }
            return x < c.width ? bar : ground;
        });
    }
    // The last case set -2.0, so the stored level itself is limited, not just the drawn width.
    EXPECT_EQ(progress->level(), 0.0);
}

TEST_F(ProgressNodeTest, AColumnGrowsUpFromItsMaxSide) {
    load(u"Column");
    progress->set_level(0.25);
    EXPECT_TRUE(form.layout_dirty());
    relayout();
    // A quarter of 20 is 5 rows, 15 to 19.
    test::expect_pixels(*draw(ground), [](int, int y) { return y >= 15 ? bar : ground; });
    // The same level again asks for no layout.
    progress->set_level(0.25);
    // Relies on the relayout above having cleared the flag.
    EXPECT_FALSE(form.layout_dirty());
}

} // namespace
