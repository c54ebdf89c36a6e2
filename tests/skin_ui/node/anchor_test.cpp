/*
 * Runs one table of anchor cases through the free functions and through a real parent and child
 * node, so the arithmetic and the layout must agree; a second test covers the keyword parser. The
 * required parent size comes from the child's preferred size, not from the size it is finally
 * given.
 */
#include "skin_ui/node/anchor.h"
#include "skin_ui/node/node.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AnchorCase {
    Anchor anchor;
    int before, preferred, after, parent;
    int size, position, required;
};

class AnchorRules : public testing::TestWithParam<AnchorCase> {};

// The same rules on both axes: each case is checked through anchor_size and friends and through
// a child laid out in a parent of that size on x and on y.
TEST_P(AnchorRules, SizePositionAndRequiredParent) {
    const AnchorCase& c = GetParam();
    const AnchorBorders borders{c.before, c.after};
    EXPECT_EQ(anchor_size(c.anchor, borders, c.preferred, c.parent), c.size);
    // Position is worked out from the final size, not the preferred one, since max_side and center
    // depend on how much was cut.
    EXPECT_EQ(anchor_position(c.anchor, borders, c.size, c.parent), c.position);
    EXPECT_EQ(required_parent_size(c.anchor, borders, c.preferred), c.required);

    Node parent;
    Node& child = parent.add_child(std::make_unique<Node>());
    child.set_anchors(c.anchor, c.anchor);
    child.set_border_min({c.before, c.before});
    child.set_border_max({c.after, c.after});
    child.set_design_size({c.preferred, c.preferred});
    // Different origins, 100 and 200, make a mix-up of the axes or a position relative to the
    // parent show.
    parent.set_horizontal(100, c.parent);
    parent.set_vertical(200, c.parent);
    EXPECT_EQ(child.position(), (Point{100 + c.position, 200 + c.position}));
    EXPECT_EQ(child.size(), (Point{c.size, c.size}));
    // The parent sets no design size of its own, so the child's demand alone decides, down to 0
    // for the no-size anchors.
    EXPECT_EQ(parent.preferred_width().preferred, c.required);
    EXPECT_EQ(parent.preferred_height().preferred, c.required);
}

// Center splits what is left between the borders: 5 + (100 - 5 - 7 - 20) / 2 = 39. Max side counts
// back from the far edge, 100 - 7 - 20 = 73, and stops at 0. For both_side and center, borders
// that add up to more than the parent give size 0 rather than a negative one, while the position
// stays at the border before.
INSTANTIATE_TEST_SUITE_P(EveryAnchor, AnchorRules,
                         testing::Values(
                             // anchor, before, preferred, after, parent -> size, position, required
                             AnchorCase{Anchor::min_side, 5, 20, 7, 100, 20, 5, 32},
                             AnchorCase{Anchor::min_side, 5, 200, 7, 100, 95, 5, 212},
                             AnchorCase{Anchor::both_side, 5, 20, 7, 100, 88, 5, 32},
                             AnchorCase{Anchor::both_side, 60, 20, 70, 100, 0, 60, 150},
                             AnchorCase{Anchor::max_side, 5, 20, 7, 100, 20, 73, 32},
                             AnchorCase{Anchor::max_side, 5, 200, 7, 100, 93, 0, 212},
                             AnchorCase{Anchor::max_side, 5, 20, 90, 100, 10, 0, 115},
                             AnchorCase{Anchor::ratio, 5, 200, 7, 100, 88, 5, 212},
                             AnchorCase{Anchor::center, 5, 20, 7, 100, 20, 39, 32},
                             AnchorCase{Anchor::center, 5, 21, 8, 100, 21, 38, 34},
                             AnchorCase{Anchor::center, 60, 20, 70, 100, 0, 60, 150},
                             AnchorCase{Anchor::min_side_no_size, 5, 200, 7, 100, 200, 5, 0},
                             AnchorCase{Anchor::max_side_no_size, 5, 20, 7, 100, 20, 73, 0},
                             AnchorCase{Anchor::max_side_no_size, 5, 200, 7, 100, 200, 0, 0},
                             AnchorCase{Anchor::both_side_no_size, 5, 20, 7, 100, 88, 5, 0},
                             AnchorCase{Anchor::both_side_no_size, 60, 20, 70, 100, 0, 60, 0}));

TEST(ParseAnchor, KnowsTheKeywordsExactly) {
    const std::u16string keywords[] = {
        u"MIN_SIDE", u"BOTH_SIDE",        u"MAX_SIDE",         u"RATIO",
        u"CENTER",   u"MIN_SIDE_NO_SIZE", u"MAX_SIDE_NO_SIZE", u"BOTH_SIDE_NO_SIZE"};
    for (int code = 0; code < 8; ++code) {
        // Start from a value other than the expected one, so that a parser which returns true
        // without writing would fail.
        Anchor anchor = code == 0 ? Anchor::both_side : Anchor::min_side;
        EXPECT_TRUE(parse_anchor(keywords[code], anchor));
        EXPECT_EQ(anchor, static_cast<Anchor>(code));
    }
    for (const std::u16string text : {u"", u"center", u"CENTER ", u"MIN", u"MIN_SIDE_NO_SIZE_"}) {
        Anchor anchor = Anchor::ratio;
        EXPECT_FALSE(parse_anchor(text, anchor));
        // A failed parse must leave the caller's value alone.
        EXPECT_EQ(anchor, Anchor::ratio);
    }
}

} // namespace
