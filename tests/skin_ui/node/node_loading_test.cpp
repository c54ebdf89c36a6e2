/*
 * Writes small skin files to a scratch device, loads them through Properties and checks the node
 * trees built from their templates. A template names the types of its children and the registry
 * turns those names into objects, so the fixture registers its types before a test and removes
 * them afterwards. The tests cover how values are read, what a failure half way through a tree
 * leaves behind, and how named children are bound to typed pointers. One test follows a skin
 * change through Properties to two forms that bind themselves again. The registry's own rules are
 * checked last, without the fixture.
 */
#include "skin_ui/motion/scale_transition.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_observer.h"
#include "tests/skin_ui/node/probe_nodes.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using test::ProbeButton;
using test::ProbeNode;
using test::SkinElementSource;
using test::SkinFileBuilder;
using test::StringPool;

// Members are destroyed in reverse order, so the properties go before the device that holds their
// skin file.
class NodeLoading : public testing::Test {
protected:
    void SetUp() override {
        register_node_type(u"node", &make_node<Node>);
        register_node_type(u"probe", &make_node<ProbeNode>);
        register_node_type(u"probe_button", &make_node<ProbeButton>);
    }
    // The registry outlives a test and refuses a name it already holds. Without this cleanup the
    // next SetUp would throw NodeAlreadyRegistered.
    void TearDown() override {
        for (const char16_t* type : {u"node", u"probe", u"probe_button"}) {
            unregister_node_type(type);
        }
    }

    SkinElementSource typed(const std::u16string& type, const std::u16string& id) {
        return test::typed_element(s, type, id);
    }

    // Writes the skin with the templates and loads it on a 192 dpi screen (points doubled).
    void load(SkinFileBuilder builder, const char* name = "nodes") {
        builder.font(u"12");
        // The builder argument is complete before this body runs, so the pool already holds the
        // strings that the test's templates refer to.
        s.add_to(builder);
        builder.write(device.host("Program Files/Hearthpane/skins/bin/") /
                      (std::string(name) + ".skin"));
        ScreenInfo screen;
        screen.width = 480;
        screen.height = 640;
        screen.dpi = 192;
        // The host path above and %app_path% lead to the same file. The name is widened character
        // by character, which suits ASCII names only. A failed assertion here leaves load() but
        // not the test that called it.
        ASSERT_TRUE(properties.load_skin(
            u"%app_path%/skins/bin/" + std::u16string(name, name + std::strlen(name)) + u".skin",
            screen));
    }

    // The name must belong to a template of the loaded skin, because the result of the lookup is
    // dereferenced directly.
    SkinElement element(std::u16string_view name) const { return *properties.find_element(name); }

    test::ScratchDevice device;
    StringPool s;
    Properties properties;
};

TEST_F(NodeLoading, ATemplateBuildsItsTreeOfRegisteredTypes) {
    load(SkinFileBuilder().element(
        u"Form", SkinElementSource()
                     .string(u"id", s(u"form"))
                     .color(u"outside_color", 1, 2, 3)
                     .child(typed(u"node", u"panel")
                                .string(u"anchor_x", s(u"MAX_SIDE"))
                                .string(u"anchor_y", s(u"CENTER"))
                                .point(u"border_min", 1, 2)
                                .point(u"design_size", 30, 40)
                                .point(u"border_max", 3, 4)
                                .string(u"visibility_animation", s(u"scale"))
                                .child(typed(u"probe", u"label"))
                                .child(typed(u"probe_button", u"ok")))
                     .child(typed(u"probe", u"second").string(u"anchor_x", s(u"center")))));
    Element form;
    ASSERT_TRUE(form.load_named(properties, u"Form"));
    EXPECT_EQ(form.id(), u"form");
    EXPECT_EQ(form.outside_color(), (Color{1, 2, 3, 255}));
    ASSERT_EQ(form.child_count(), 2u);

    Node& panel = form.child(0);
    EXPECT_EQ(panel.id(), u"panel");
    // The type string picks the factory: "node" gives a plain Node, while the two children below
    // it come out as probe types.
    EXPECT_EQ(dynamic_cast<ProbeNode*>(&panel), nullptr);
    EXPECT_EQ(panel.anchor_x(), Anchor::max_side);
    EXPECT_EQ(panel.anchor_y(), Anchor::center);
    EXPECT_EQ(panel.border_min(), (Point{2, 4}));
    EXPECT_EQ(panel.design_size(), (Point{60, 80}));
    EXPECT_EQ(panel.border_max(), (Point{6, 8}));
    EXPECT_NE(dynamic_cast<ScaleTransition*>(panel.visibility_animation()), nullptr);
    ASSERT_EQ(panel.child_count(), 2u);
    EXPECT_NE(dynamic_cast<ProbeNode*>(&panel.child(0)), nullptr);
    EXPECT_NE(dynamic_cast<ProbeButton*>(&panel.child(1)), nullptr);
    EXPECT_EQ(panel.child(1).parent(), &panel);

    // A misspelt anchor stays BOTH_SIDE.
    Node& second = form.child(1);
    // Case matters: the panel's "CENTER" was understood, but the lower-case "center" here is not.
    // The rest of the element still loads, as the id shows.
    EXPECT_EQ(second.anchor_x(), Anchor::both_side);
    EXPECT_EQ(second.id(), u"second");

    // Loading the template again replaces the children.
    ASSERT_TRUE(form.load_named(properties, u"Form"));
    // Appending instead of replacing would give 4 children. The old nodes are gone by now, so the
    // references panel and second must not be used from here on.
    EXPECT_EQ(form.child_count(), 2u);
    EXPECT_TRUE(form.layout_dirty());
}

// One node loads the templates in turn without being reset between them, so each step depends on
// the values left by the steps before. Reordering the loads changes what the checks prove.
TEST_F(NodeLoading, PointsAndCacheAreReadOnlyFromTablesThatHoldSomething) {
    load(SkinFileBuilder()
             .element(u"CacheOn", SkinElementSource().integer(u"cache", 1))
             .element(u"CacheAlpha",
                      SkinElementSource().integer(u"cache", 1).integer(u"cache_alpha", 128))
             .element(u"CacheOff", SkinElementSource().font(u"font", 0))
             .element(u"PointsOnly", SkinElementSource().point(u"border_min", 5, 6))
             .element(u"Nothing", SkinElementSource().string(u"anchor_x", s(u"RATIO"))));
    Node node;
    node.load(properties, element(u"CacheOn"));
    EXPECT_TRUE(node.cache());
    EXPECT_NE(dynamic_cast<const CopyRowOp*>(node.cache_row_op()), nullptr);

    node.load(properties, element(u"CacheAlpha"));
    const auto* alpha = dynamic_cast<const AlphaRowOp*>(node.cache_row_op());
    ASSERT_NE(alpha, nullptr);
    // Comparing addresses shows that the op refers to the shared table entry and not to a copy of
    // it.
    EXPECT_EQ(&alpha->shared(), &alpha_table_entry(2));

    // Points alone leave the cache as it was and reset the other points to (0, 0).
    node.set_design_size({9, 9});
    node.load(properties, element(u"PointsOnly"));
    EXPECT_TRUE(node.cache());
    EXPECT_EQ(node.border_min(), (Point{10, 12}));
    EXPECT_EQ(node.design_size(), (Point{0, 0}));

    // No points: the points stay; anchors are always read again from BOTH_SIDE.
    node.set_anchors(Anchor::center, Anchor::center);
    node.load(properties, element(u"Nothing"));
    EXPECT_EQ(node.border_min(), (Point{10, 12}));
    EXPECT_TRUE(node.cache());
    EXPECT_EQ(node.anchor_x(), Anchor::ratio);
    EXPECT_EQ(node.anchor_y(), Anchor::both_side);

    // A font table alone is enough to read "cache" (missing: off).
    node.load(properties, element(u"CacheOff"));
    // The cache was still on after the previous load, so false can come only from reading this
    // template.
    EXPECT_FALSE(node.cache());
}

// Flip goes first so that there is an animation to remove; on a fresh node a null result would
// prove nothing.
TEST_F(NodeLoading, AnUnknownAnimationNameRemovesTheAnimation) {
    load(
        SkinFileBuilder()
            .element(u"Flip", SkinElementSource().string(u"visibility_animation", s(u"flip")))
            .element(u"Wobble", SkinElementSource().string(u"visibility_animation", s(u"wobble"))));
    Node node;
    node.load(properties, element(u"Flip"));
    ASSERT_NE(node.visibility_animation(), nullptr);
    node.load(properties, element(u"Wobble"));
    EXPECT_EQ(node.visibility_animation(), nullptr);
}

// The children are built in order: "before" is inserted, then "half" is created and given "fine",
// and then "bogus" throws. "half" is not yet in the form at that point, so it is destroyed
// together with "fine", and "after" is never created.
TEST_F(NodeLoading, AFailingChildIsFreedAndNeverReachesTheTree) {
    load(SkinFileBuilder()
             .element(u"Broken", SkinElementSource()
                                     .child(typed(u"probe", u"before"))
                                     .child(typed(u"probe", u"half")
                                                .child(typed(u"probe", u"fine"))
                                                .child(typed(u"bogus", u"bad")))
                                     .child(typed(u"probe", u"after")))
             .element(u"Untyped", SkinElementSource().child(SkinElementSource())));
    // The counter is shared by all probes in the program, so the checks compare with its value at
    // the start.
    const int alive = ProbeNode::alive;
    Element form;
    // The exception is caught by hand because its type_name is checked too. FAIL() returns from
    // the test if nothing was thrown.
    try {
        form.load_named(properties, u"Broken");
        FAIL() << "no exception";
    } catch (const zendro::NodeNotRegistered& error) {
        EXPECT_EQ(error.type_name, u"bogus");
    }
    // The child before is in; the half-built one and its own children are gone.
    ASSERT_EQ(form.child_count(), 1u);
    EXPECT_EQ(form.child(0).id(), u"before");
    EXPECT_EQ(form.find_child(u"fine"), nullptr);
    // Of the probes created during the load, "before" alone survives: one more than at the start.
    EXPECT_EQ(ProbeNode::alive, alive + 1);

    try {
        form.load_named(properties, u"Untyped");
        FAIL() << "no exception";
    } catch (const zendro::NodeNotRegistered& error) {
        EXPECT_EQ(error.type_name, u"");
    }
    // The failed second load had already dropped the old children, so "before" is gone as well and
    // the count is back at its start.
    EXPECT_EQ(ProbeNode::alive, alive);
}

TEST_F(NodeLoading, AMissingTemplateChangesNothing) {
    load(SkinFileBuilder().element(u"Form", SkinElementSource()));
    Element form;
    // This child does not come from a skin. It survives because a failed lookup returns before the
    // existing children are cleared.
    test::add_probe(form, u"kept");
    EXPECT_FALSE(form.load_named(properties, u"Missing"));
    EXPECT_EQ(form.child_count(), 1u);
    try {
        // The same lookup as load_named, but a missing template becomes an exception that carries
        // its name.
        require_template(form, properties, u"Missing");
        FAIL() << "no exception";
    } catch (const zendro::NodeNotFoundInSkin& error) {
        EXPECT_EQ(error.template_name, u"Missing");
    }
}

class Listener : public ButtonListener {
public:
    bool on_click(Node&, const ButtonClick&) override { return true; }
};

TEST_F(NodeLoading, FormsBindTheirNamedChildrenByType) {
    load(SkinFileBuilder().element(
        u"Form", SkinElementSource()
                     .string(u"id", s(u"form"))
                     .child(typed(u"probe", u"label"))
                     .child(typed(u"node", u"box").child(typed(u"probe_button", u"ok")))));
    Element form;
    require_template(form, properties, u"Form");
    Listener listener;

    ProbeNode* label = nullptr;
    // The require functions throw when the child cannot be bound, while bind_button reports it
    // through its result.
    require_child(label, form, u"label", &listener);
    EXPECT_EQ(label, form.find_child(u"label"));
    EXPECT_EQ(label->geometry_listener(), &listener);

    ProbeButton* ok = nullptr;
    // The button sits inside "box", so the search has to go below the form's direct children.
    EXPECT_TRUE(bind_button(ok, form, u"ok", &listener));
    ASSERT_EQ(ok, form.find_child(u"ok"));
    EXPECT_EQ(ok->listener(), &listener);
    // One object serves as click listener and as geometry listener. The cast gives both sides of
    // the comparison the same pointer type.
    EXPECT_EQ(ok->geometry_listener(), static_cast<NodeListener*>(&listener));
    // Binding again with a null listener clears both registrations.
    EXPECT_TRUE(bind_button(ok, form, u"ok", nullptr));
    EXPECT_EQ(ok->listener(), nullptr);
    EXPECT_EQ(ok->geometry_listener(), nullptr);

    // Missing, or there but of another type: never a wrong cast.
    ProbeButton* wrong = nullptr;
    EXPECT_FALSE(bind_button(wrong, form, u"label", &listener));
    EXPECT_FALSE(bind_button(wrong, form, u"nothing", &listener));
    EXPECT_EQ(wrong, nullptr);
    // Runs one binding that must fail and checks that the exception names the form and the child
    // asked for. FAIL() leaves this lambda only, so the later calls still run.
    const auto expect_not_found = [](auto bind, const char16_t* name) {
        try {
            bind();
            FAIL() << "no exception";
        } catch (const zendro::NodeNotFound& error) {
            EXPECT_EQ(error.parent_id, u"form");
            EXPECT_EQ(error.child_name, name);
        }
    };
    expect_not_found([&] { require_button(wrong, form, u"label", &listener); }, u"label");
    expect_not_found([&] { require_button(wrong, form, u"nothing", &listener); }, u"nothing");
    expect_not_found([&] { require_child(label, form, u"ok"); }, u"ok");
    // A failed binding leaves the pointer as it was, so label still refers to the child bound
    // earlier.
    EXPECT_EQ(label, form.find_child(u"label"));
}

// A form as the shell builds them: it binds itself at construction and after every reload.
class ProbeForm : public Element, public SkinObserver {
public:
    // The member initialisers run before this body, so binds goes from 0 to 1 here. A virtual call
    // from a constructor reaches the version of the class under construction, which is the one
    // below.
    explicit ProbeForm(Properties& properties)
        : SkinObserver(properties) {
        reload_skin(properties);
    }
    // Loading the template destroys the old children, so label dangles until it is bound again.
    // The two steps must stay together and in this order.
    void reload_skin(Properties& properties) override {
        require_template(*this, properties, u"Form");
        require_child(label, *this, u"label");
        ++binds;
    }
    // Points into the form's own tree and is valid until the next reload.
    ProbeNode* label = nullptr;
    int binds = 0;
};

TEST_F(NodeLoading, AReloadBindsEveryFormToTheNewSkin) {
    load(SkinFileBuilder().element(
        u"Form", SkinElementSource().child(typed(u"probe", u"label").point(u"design_size", 1, 1))));
    ProbeForm first(properties);
    ProbeForm second(properties);
    // Used before the reload only; afterwards the node it points to no longer exists.
    ProbeNode* old_label = first.label;
    EXPECT_EQ(old_label->design_size(), (Point{2, 2}));

    load(SkinFileBuilder().element(
             u"Form", SkinElementSource()
                          .child(typed(u"node", u"wrapper"))
                          .child(typed(u"probe", u"label").point(u"design_size", 5, 5))),
         "other");
    // Loading a skin does not notify the forms by itself. The count of 2 is one bind at
    // construction and one from this call.
    properties.send_reload_skin();
    EXPECT_EQ(first.binds, 2);
    EXPECT_EQ(second.binds, 2);
    EXPECT_EQ(first.child_count(), 2u);
    // The wrapper now stands first, so the label is found by name and not by position. Its (5, 5)
    // doubles to (10, 10).
    EXPECT_EQ(first.label->design_size(), (Point{10, 10}));
    EXPECT_EQ(second.label->design_size(), (Point{10, 10}));
}

// This test runs without the fixture and has to remove the name it registers.
TEST(NodeRegistry, RegistersEachNameOnce) {
    register_node_type(u"registry_probe", &make_node<ProbeNode>);
    try {
        register_node_type(u"registry_probe", &make_node<Node>);
        FAIL() << "no exception";
    } catch (const zendro::NodeAlreadyRegistered& error) {
        EXPECT_EQ(error.type_name, u"registry_probe");
    }
    // The first factory stays.
    EXPECT_NE(dynamic_cast<ProbeNode*>(create_node(u"registry_probe").get()), nullptr);
    // Removing a name that is already gone, or was never there, does nothing.
    unregister_node_type(u"registry_probe");
    unregister_node_type(u"registry_probe");
    unregister_node_type(u"never_registered");
    EXPECT_THROW(create_node(u"registry_probe"), zendro::NodeNotRegistered);
}

} // namespace
