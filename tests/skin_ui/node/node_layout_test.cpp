/*
 * Checks how Node measures, places and marks itself, on small trees built for each test. Measuring
 * runs upward, with a parent taking the largest demand among its children and its own design size;
 * placing runs downward in two passes, set_horizontal and then set_vertical. Changes set dirty
 * marks that climb toward the root, and the next layout uses them to skip what has not changed.
 */
#include "skin_ui/node/node.h"
#include "skin_ui/node/node_listener.h"
#include "tests/skin_ui/node/probe_nodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::add_probe;
using test::ProbeNode;

// A layout is both passes, horizontal first; after the horizontal one alone a changed node is
// still dirty.
void lay_out(Node& root, int width, int height) {
    root.set_horizontal(0, width);
    root.set_vertical(0, height);
}

TEST(NodeMeasure, ALeafMeasuresAsItsDesignSize) {
    Node node;
    node.set_design_size({30, 40});
    EXPECT_EQ(node.preferred_width(), (SizePair{30, 30}));
    EXPECT_EQ(node.preferred_height(), (SizePair{40, 40}));
}

TEST(NodeMeasure, TheLargestRequirementOfAnyChildWins) {
    Node parent;
    parent.set_design_size({10, 10});
    // Both borders and the preferred size count; the minimum keeps the child's slack.
    Node& framed = parent.add_child(std::make_unique<Node>());
    framed.set_border_min({4, 1});
    framed.set_border_max({6, 2});
    Node& inner = framed.add_child(std::make_unique<Node>());
    inner.set_anchors(Anchor::min_side, Anchor::both_side);
    inner.set_design_size({20, 3});
    // A "no size" child asks nothing of its parent, however large it is.
    Node& loose = parent.add_child(std::make_unique<Node>());
    loose.set_anchors(Anchor::max_side_no_size, Anchor::both_side_no_size);
    loose.set_design_size({500, 500});
    // An invisible child is measured all the same.
    Node& hidden = parent.add_child(std::make_unique<Node>());
    hidden.set_design_size({12, 17});
    hidden.set_visible(false);

    EXPECT_EQ(framed.preferred_width(), (SizePair{20, 20}));
    // Across, framed asks for 20 + 4 + 6 = 30 and beats the hidden child's 12 and the parent's own
    // 10. Down, it asks for only 3 + 1 + 2 = 6, so the hidden child's 17 wins.
    EXPECT_EQ(parent.preferred_width(), (SizePair{30, 30}));
    EXPECT_EQ(parent.preferred_height(), (SizePair{17, 17}));
}

// A node that can shrink to less than it would like.
class Shrinkable : public Node {
public:
    // The first number is the preferred width and the second the minimum, so this node has 30 to
    // give up.
    void measure_width(SizePair& pair) override { pair = {50, 20}; }
};

TEST(NodeMeasure, TheMinimumKeepsTheChildsSlack) {
    Node parent;
    Node& child = parent.add_child(std::make_unique<Shrinkable>());
    child.set_border_min({4, 0});
    child.set_border_max({6, 0});
    // The borders' 10 is added to both numbers, so the difference of 30 survives.
    EXPECT_EQ(parent.preferred_width(), (SizePair{60, 30}));
}

TEST(NodeLayout, PassesPlaceNestedChildrenInAbsoluteCoordinates) {
    Node root;
    Node& panel = root.add_child(std::make_unique<Node>());
    panel.set_anchors(Anchor::center, Anchor::max_side);
    panel.set_design_size({100, 50});
    panel.set_border_max({0, 10});
    Node& label = panel.add_child(std::make_unique<Node>());
    label.set_border_min({5, 5});
    label.set_border_max({5, 5});
    root.set_horizontal(20, 300);
    root.set_vertical(40, 400);

    // Centered across, (300 - 100) / 2 = 100; at the far side down, 400 - 10 - 50 = 340. The
    // root's own origin is added to both.
    EXPECT_EQ(panel.position(), (Point{20 + 100, 40 + 340}));
    EXPECT_EQ(panel.size(), (Point{100, 50}));
    EXPECT_EQ(label.position(), (Point{125, 385}));
    EXPECT_EQ(label.size(), (Point{90, 40}));
    EXPECT_FALSE(root.layout_dirty());
    EXPECT_FALSE(label.layout_dirty());
}

TEST(NodeLayout, AnUnchangedTreeIsNotLaidOutOrMeasuredAgain) {
    ProbeNode root;
    std::vector<ProbeNode*> probes;
    for (int i = 0; i < 3; ++i) {
        ProbeNode& branch = add_probe(root);
        probes.push_back(&branch);
        for (int j = 0; j < 3; ++j) {
            probes.push_back(&add_probe(branch));
        }
    }
    lay_out(root, 480, 640);
    const auto work = [&] {
        int total = root.layouts + root.measures;
        for (const ProbeNode* probe : probes) {
            total += probe->layouts + probe->measures;
        }
        return total;
    };
    const int first = work();
    // Without this the equality below would also hold for counters that never move.
    EXPECT_GT(first, 0);
    lay_out(root, 480, 640);
    EXPECT_EQ(work(), first);

    // A change deep down lays out its chain again and nothing beside it: the leaf's parent places
    // all its children, but only the changed leaf moves.
    ProbeNode& leaf = *probes[5];
    ProbeNode& branch = *probes[4];
    const int before_leaf = leaf.layouts;
    const int before_sibling = probes[6]->layouts;
    const int before_other_branch = probes[0]->layouts;
    leaf.set_border_min({3, 0});
    lay_out(root, 480, 640);
    EXPECT_EQ(leaf.x(), 3);
    EXPECT_EQ(leaf.layouts, before_leaf + 2);
    EXPECT_EQ(probes[6]->layouts, before_sibling);
    EXPECT_EQ(probes[0]->layouts, before_other_branch);
    EXPECT_FALSE(branch.layout_dirty());
}

TEST(NodeMarks, ReachTheRoot) {
    Node root;
    Node& middle = root.add_child(std::make_unique<Node>());
    Node& leaf = middle.add_child(std::make_unique<Node>());
    lay_out(root, 100, 100);
    RenderSurface target({100, 100});
    // Painting clears the redraw marks as layout clears the layout marks; both must start clean
    // for the checks below to mean anything.
    root.paint(target, {0, 0});
    ASSERT_FALSE(root.redraw_dirty());
    ASSERT_FALSE(root.layout_dirty());

    leaf.set_visible(false);
    EXPECT_TRUE(root.redraw_dirty());
    EXPECT_TRUE(middle.redraw_dirty());
    // Hiding leaves sizes as they were, since invisible children are measured too, so it only asks
    // for a repaint.
    EXPECT_FALSE(root.layout_dirty());

    leaf.set_design_size({7, 7});
    EXPECT_TRUE(root.layout_dirty());
    EXPECT_TRUE(middle.layout_dirty());
    EXPECT_EQ(root.preferred_width(), (SizePair{7, 7}));
}

TEST(NodeMarks, InsertingIntoANodeWaitingForLayoutLeavesItsAncestors) {
    Node root;
    Node& middle = root.add_child(std::make_unique<Node>());
    lay_out(root, 100, 100);
    // Between the two passes the node waits for its vertical pass; its parent does not.
    middle.set_horizontal(0, 50);
    ASSERT_TRUE(middle.layout_dirty());
    middle.add_child(std::make_unique<Node>());
    // Marking stops at a node that is already dirty, so a dirty node can sit under a clean root.
    EXPECT_FALSE(root.layout_dirty());

    root.set_vertical(0, 100);
    middle.set_vertical(0, 100);
    ASSERT_FALSE(middle.layout_dirty());
    middle.add_child(std::make_unique<Node>());
    EXPECT_TRUE(root.layout_dirty());
}

// Keeps the callbacks in arrival order in one list, so a test can check the order of the axes as
// well as the values.
class GeometryRecorder : public NodeListener {
public:
    void on_width_changed(Node& node, int width) override {
        changes.push_back({&node, 'w', width});
    }
    void on_height_changed(Node& node, int height) override {
        changes.push_back({&node, 'h', height});
    }
    struct Change {
        Node* node;
        char axis;
        int value;
        friend bool operator==(const Change&, const Change&) = default;
    };
    std::vector<Change> changes;
};

TEST(NodeLayout, TheGeometryListenerHearsOfEachPlacement) {
    Node root;
    Node& child = root.add_child(std::make_unique<Node>());
    child.set_border_min({10, 20});
    GeometryRecorder recorder;
    child.set_geometry_listener(&recorder);
    lay_out(root, 100, 200);
    lay_out(root, 100, 200);
    lay_out(root, 120, 200);
    // The second lay_out changes nothing and is not heard. The third changes only the width, 120 -
    // 10 = 110, yet the height is reported again at 180, so a callback does not mean that the
    // value differs.
    EXPECT_EQ(recorder.changes,
              (std::vector<GeometryRecorder::Change>{
                  {&child, 'w', 90}, {&child, 'h', 180}, {&child, 'w', 110}, {&child, 'h', 180}}));
}

TEST(NodePoints, DivideAndClamp) {
    // Truncates toward zero: -3.5 becomes -3, not -4.
    EXPECT_EQ(Node::divide_point({7, -7}, 2.0), (Point{3, -3}));
    EXPECT_EQ(Node::clamp(5.0, 0.0, 1.0), 1.0);
    EXPECT_EQ(Node::clamp(-5.0, 0.0, 1.0), 0.0);
    EXPECT_EQ(Node::clamp(0.25, 0.0, 1.0), 0.25);
}

} // namespace
