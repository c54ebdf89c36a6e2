#include "platform/log.h"
#include "platform/registry.h"
#include "skin_ui/node/node.h"
#include "tests/skin_ui/node/probe_nodes.h"
#include "tests/support/device_log.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::add_probe;
using test::ProbeNode;

PointerEvent pen(int x, int y, bool pressed) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.pressed = pressed;
    return event;
}

// A root of 100 x 100 with two overlapping children: `lower` at the left half, `upper` over the
// middle, added after it and so on top.
struct TwoChildren {
    TwoChildren() {
        lower.set_anchors(Anchor::min_side, Anchor::both_side);
        lower.set_design_size({50, 0});
        upper.set_anchors(Anchor::center, Anchor::both_side);
        upper.set_design_size({40, 0});
        root.set_horizontal(0, 100);
        root.set_vertical(0, 100);
    }
    Node root;
    ProbeNode& lower = add_probe(root, u"lower");
    ProbeNode& upper = add_probe(root, u"upper");
};

TEST(NodeChildren, FindChildLooksAtDirectChildrenFirstThenDepthFirst) {
    Node root;
    ProbeNode& first = add_probe(root, u"first");
    ProbeNode& deep_x = add_probe(add_probe(first, u"inner"), u"x");
    ProbeNode& direct_x = add_probe(root, u"x");
    ProbeNode& second_y = add_probe(direct_x, u"y");
    add_probe(add_probe(first, u"later"), u"y");
    EXPECT_EQ(root.find_child(u"x"), &direct_x);
    EXPECT_EQ(first.find_child(u"x"), &deep_x);
    EXPECT_NE(root.find_child(u"y"), &second_y); // first's subtree comes first
    EXPECT_EQ(root.find_child(u"y")->parent()->id(), u"later");
    EXPECT_EQ(root.find_child(u"X"), nullptr);
}

TEST(NodeChildren, InsertedChildrenInheritAndDeletedChildrenLeave) {
    Node root;
    root.set_visible(false);
    root.set_enabled(false);
    ProbeNode& child = add_probe(root);
    EXPECT_EQ(child.parent(), &root);
    EXPECT_TRUE(child.visible());
    EXPECT_FALSE(child.effectively_visible());
    EXPECT_FALSE(child.effectively_enabled());
    EXPECT_TRUE(child.visibility_calls.empty());

    const int alive = ProbeNode::alive;
    // A child deleted by whoever holds it leaves its parent's list.
    std::unique_ptr<Node> taken = root.detach_child(&child);
    ASSERT_EQ(taken.get(), &child);
    EXPECT_EQ(root.child_count(), 0u);
    EXPECT_EQ(child.parent(), nullptr);
    taken.reset();
    EXPECT_EQ(ProbeNode::alive, alive - 1);

    add_probe(add_probe(root));
    root.delete_children();
    EXPECT_EQ(root.child_count(), 0u);
    EXPECT_EQ(ProbeNode::alive, alive - 1);
}

TEST(NodeVisibility, EffectiveChangesReachTheSubtree) {
    ProbeNode root;
    ProbeNode& middle = add_probe(root);
    ProbeNode& leaf = add_probe(middle);
    leaf.set_visible(false);
    EXPECT_EQ(leaf.visibility_calls, (std::vector<bool>{false}));
    EXPECT_EQ(middle.child_changes, 1);

    // Hiding the middle changes nothing for the hidden leaf; showing both brings it back.
    middle.set_visible(false);
    EXPECT_EQ(middle.visibility_calls, (std::vector<bool>{false}));
    EXPECT_EQ(leaf.visibility_calls, (std::vector<bool>{false}));
    leaf.set_visible(true);
    EXPECT_EQ(leaf.visibility_calls, (std::vector<bool>{false}));
    EXPECT_FALSE(leaf.effectively_visible());
    middle.set_visible(true);
    EXPECT_EQ(leaf.visibility_calls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(leaf.effectively_visible());

    // Enabled follows the same rules, without telling the parent.
    middle.set_enabled(false);
    EXPECT_EQ(leaf.enabled_calls, (std::vector<bool>{false}));
    EXPECT_FALSE(leaf.effectively_enabled());
    EXPECT_EQ(root.child_changes, 2);
}

TEST(NodeInput, TheTopmostVisibleEnabledChildTakesThePress) {
    TwoChildren tree;
    EXPECT_TRUE(tree.root.pointer_button(pen(40, 10, true)));
    EXPECT_EQ(tree.upper.buttons.size(), 1u);
    EXPECT_TRUE(tree.lower.buttons.empty());
    EXPECT_EQ(tree.root.capture(), &tree.upper);
    tree.root.pointer_button(pen(40, 10, false));

    tree.upper.set_enabled(false);
    tree.root.pointer_button(pen(40, 10, true));
    EXPECT_EQ(tree.lower.buttons.size(), 1u);
    tree.root.pointer_button(pen(40, 10, false));

    tree.upper.set_enabled(true);
    tree.upper.set_visible(false);
    tree.root.pointer_button(pen(40, 10, true));
    EXPECT_EQ(tree.upper.buttons.size(), 2u); // the press and its release only
    tree.root.pointer_button(pen(40, 10, false));

    // A child that declines passes the press on to the one beneath; outside all, nobody.
    tree.upper.set_visible(true);
    tree.upper.takes_pointer = false;
    EXPECT_TRUE(tree.root.pointer_button(pen(40, 10, true)));
    EXPECT_EQ(tree.root.capture(), &tree.lower);
    tree.root.pointer_button(pen(40, 10, false));
    EXPECT_FALSE(tree.root.pointer_button(pen(90, 10, true)));
    EXPECT_EQ(tree.root.capture(), nullptr);
}

TEST(NodeInput, TheCaptureGetsEverythingUntilTheRelease) {
    TwoChildren tree;
    tree.root.pointer_button(pen(10, 10, true));
    tree.root.pointer_move(pen(95, 95, true));
    EXPECT_EQ(tree.lower.moves, 1);
    // A release far outside still goes to the capture, and ends it.
    EXPECT_TRUE(tree.root.pointer_button(pen(95, 95, false)));
    ASSERT_EQ(tree.lower.buttons.size(), 2u);
    EXPECT_EQ(tree.root.capture(), nullptr);
    tree.root.pointer_move(pen(10, 10, false));
    EXPECT_EQ(tree.lower.moves, 1);
}

// A button in a panel, both over the whole 50 x 50 root.
struct PanelWithButton {
    PanelWithButton() {
        root.set_horizontal(0, 50);
        root.set_vertical(0, 50);
    }
    ProbeNode root;
    ProbeNode& panel = add_probe(root);
    ProbeNode& button = add_probe(panel);
};

TEST(NodeInput, NestedCapturesFollowThePressDown) {
    PanelWithButton tree;
    ProbeNode& root = tree.root;
    ProbeNode& panel = tree.panel;
    ProbeNode& button = tree.button;
    root.pointer_button(pen(5, 5, true));
    EXPECT_EQ(root.capture(), &panel);
    EXPECT_EQ(panel.capture(), &button);
    root.pointer_move(pen(60, 60, true));
    EXPECT_EQ(button.moves, 1);
    root.pointer_button(pen(60, 60, false));
    EXPECT_EQ(panel.capture(), nullptr);
    EXPECT_EQ(button.buttons.size(), 2u);
}

TEST(NodeInput, HidingEndsTheCaptureWithAReleaseWithoutPosition) {
    PanelWithButton tree;
    ProbeNode& panel = tree.panel;
    ProbeNode& button = tree.button;
    tree.root.pointer_button(pen(5, 5, true));
    panel.set_visible(false);
    EXPECT_EQ(panel.capture(), nullptr);
    ASSERT_EQ(button.buttons.size(), 2u);
    const PointerEvent& lost = button.buttons.back();
    EXPECT_FALSE(lost.pressed);
    EXPECT_TRUE(lost.no_position);
    EXPECT_EQ(lost.x, 0);
    EXPECT_EQ(lost.y, 0);
}

TEST(NodeInput, KeysGoToChildrenWithTheirOwnVisibleFlagSet) {
    ProbeNode root;
    ProbeNode& hidden = add_probe(root);
    ProbeNode& disabled = add_probe(root);
    ProbeNode& panel = add_probe(root);
    ProbeNode& inside = add_probe(panel);
    ProbeNode& last = add_probe(root);
    hidden.set_visible(false);
    hidden.takes_keys = true;
    disabled.set_enabled(false);
    KeyEvent key;
    key.code = KeyCode::Enter;
    key.down = true;
    EXPECT_FALSE(root.key(key));
    EXPECT_EQ(hidden.keys, 0);
    EXPECT_EQ(disabled.keys, 1);
    EXPECT_EQ(inside.keys, 1);
    EXPECT_EQ(last.keys, 1);

    disabled.takes_keys = true;
    EXPECT_TRUE(root.key(key));
    EXPECT_EQ(last.keys, 1);

    // Only the own flag counts: a hidden panel asked directly still passes keys to its children.
    panel.set_visible(false);
    panel.key(key);
    EXPECT_EQ(inside.keys, 2);
}

TEST(NodeDump, WritesOneIndentedLinePerNode) {
    test::ScratchDevice device;
    // The log notices a switch at its next use: off and on again gives this device a fresh file,
    // and off at the end leaves no open file behind for the tests that follow.
    const auto switch_log = [](DWORD on) {
        ASSERT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", on));
        get_log();
    };
    switch_log(0);
    switch_log(1);
    Node root;
    root.set_id(u"root");
    Node& child = add_probe(root, u"child");
    child.set_design_size({3, 4});
    child.set_border_min({1, 2});
    child.set_anchors(Anchor::min_side, Anchor::min_side);
    root.set_horizontal(10, 20);
    root.set_vertical(30, 40);
    root.dump(0);
    EXPECT_EQ(test::log_text(device, "skin_ui_tests"),
              "{root} position=10 30 size=20 40 design_size=0 0 rs.size=0 0\n"
              "\t{child} position=11 32 size=3 4 design_size=3 4 rs.size=0 0\n");
    switch_log(0);
    EXPECT_FALSE(is_log_enabled());
}

} // namespace
