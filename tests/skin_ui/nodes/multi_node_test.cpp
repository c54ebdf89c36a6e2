#include "tests/skin_ui/nodes/node_skin.h"

#include <string>
#include <vector>

namespace {

using test::blue;
using test::green;
using test::HeardListener;
using test::pen;
using test::red;
using test::SkinElementSource;
using test::SkinFileBuilder;

// Multinodes filling a 30 x 10 form: "Colours" has three swatch states, "Movie" two states of
// delays -1 and 0.5 with "delay" "2", "Steps" two button states, "Shared" buttons under a
// multinode "text".
class MultiNodeTest : public test::NodeSkin {
protected:
    void load(const std::u16string& name) {
        const SkinElementSource colours = typed(u"multinode", u"multi")
                                              .child(swatch(u"a", red))
                                              .child(swatch(u"b", green))
                                              .child(swatch(u"c", blue));
        const SkinElementSource movie = typed(u"multinode", u"multi")
                                            .integer(u"movie", 1)
                                            .string(u"delay", s(u"2"))
                                            .child(swatch(u"a", red).string(u"delay", s(u"soon")))
                                            .child(swatch(u"b", green).string(u"delay", s(u"0.5")));
        const SkinElementSource steps =
            typed(u"multinode", u"multi")
                .child(typed(u"button", u"first").child(swatch(u"#normal", red)))
                .child(typed(u"button", u"second").child(swatch(u"#normal", green)));
        const auto captioned = [this](const std::u16string& id) {
            return typed(u"button", id).string(u"text", s(u"Own"));
        };
        const SkinElementSource own =
            typed(u"multinode", u"multi").child(captioned(u"first")).child(captioned(u"second"));
        SkinElementSource shared = own;
        shared.string(u"text", s(u"Shared"));
        load_form(SkinFileBuilder()
                      .element(u"Colours", SkinElementSource().child(colours))
                      .element(u"Movie", SkinElementSource().child(movie))
                      .element(u"Steps", SkinElementSource().child(steps))
                      .element(u"Own", SkinElementSource().child(own))
                      .element(u"Shared", SkinElementSource().child(shared)),
                  name, {30, 10});
        multi = &node<MultiNode>(u"multi");
    }

    // The colour the whole form shows; checked pixel by pixel.
    void expect_colour(std::uint16_t colour) {
        test::expect_pixels(*draw(), [colour](int, int) { return colour; });
    }
    std::vector<bool> visibility() const {
        std::vector<bool> flags;
        for (std::size_t i = 0; i < multi->child_count(); ++i) {
            flags.push_back(multi->child(i).visible());
        }
        return flags;
    }

    MultiNode* multi = nullptr;
    HeardListener heard;
};

TEST_F(MultiNodeTest, OneStateShowsAtATime) {
    load(u"Colours");
    EXPECT_EQ(multi->state_count(), 3);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false}));
    expect_colour(red);

    multi->set_listener(&heard);
    multi->set_state(2, false);
    expect_colour(blue);
    multi->set_state(2, true); // the current one: nothing
    multi->advance_state(true);
    expect_colour(red);
    ASSERT_EQ(heard.presses.size(), 2u);
    EXPECT_FALSE(heard.presses[0].by_user);
    EXPECT_TRUE(heard.presses[1].by_user);
    EXPECT_EQ(heard.sources[0], multi);
}

TEST_F(MultiNodeTest, AStateIndexPastTheStatesChangesNothing) {
    // Device state with three values on a skin that drew two.
    load(u"Movie");
    multi->set_listener(&heard);
    multi->set_state(2, false);
    multi->set_state(-1, false);
    EXPECT_EQ(multi->current(), 0);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(heard.events.empty());
    multi->tick(2.0);
    EXPECT_EQ(multi->current(), 1);
}

TEST_F(MultiNodeTest, RemovingAStateKeepsOneShownByThePositionsLeft) {
    load(u"Colours");
    multi->set_state(2, false);
    std::unique_ptr<Node> first = multi->detach_child(&multi->child(0));
    // Two left; the current index wraps to 0, which is now "b".
    EXPECT_EQ(multi->current(), 0);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false}));
    relayout();
    expect_colour(green);

    std::unique_ptr<Node> second = multi->detach_child(&multi->child(0));
    std::unique_ptr<Node> third = multi->detach_child(&multi->child(0));
    EXPECT_EQ(multi->state_count(), 0);
    multi->advance_state(true); // no states: nothing
    EXPECT_EQ(multi->current(), 0);
}

TEST_F(MultiNodeTest, ReloadingFromATemplateStartsTheStatesAfresh) {
    load(u"Colours");
    multi->set_state(2, false);
    // The template's one child (a node holding a multinode) becomes the only state.
    ASSERT_TRUE(multi->load_named(properties, u"Movie"));
    EXPECT_EQ(multi->state_count(), 1);
    EXPECT_EQ(multi->current(), 0);
    EXPECT_EQ(visibility(), (std::vector<bool>{true}));
}

TEST_F(MultiNodeTest, AMovieShowsEachStateForItsDelayOneStepPerTick) {
    load(u"Movie");
    EXPECT_TRUE(multi->movie());
    multi->tick(1.5);
    EXPECT_EQ(multi->current(), 0); // the unparsable delay is the multinode's 2 s
    multi->tick(0.5);
    EXPECT_EQ(multi->current(), 1);
    expect_colour(green);
    multi->tick(0.25);
    EXPECT_EQ(multi->current(), 1);
    multi->tick(0.25);
    EXPECT_EQ(multi->current(), 0);

    multi->tick(3.0); // one step only, 1 s kept
    EXPECT_EQ(multi->current(), 1);
    multi->tick(0.0);
    EXPECT_EQ(multi->current(), 0); // 1 s >= 0.5 s, 0.5 s kept
    multi->tick(1.4);
    EXPECT_EQ(multi->current(), 0);

    // Hidden, the movie waits.
    form.set_visible(false);
    multi->tick(5.0);
    EXPECT_EQ(multi->current(), 0);
}

TEST_F(MultiNodeTest, ClickingTheShownButtonStepsUnlessAListenerTakesIt) {
    load(u"Steps");
    auto& first = node<ButtonNode>(u"first");
    auto& second = node<ButtonNode>(u"second");
    form.pointer_button(pen(5, 5, true));
    form.pointer_button(pen(5, 5, false));
    EXPECT_EQ(multi->current(), 1);
    expect_colour(green);

    // A click that a hidden state's button reports does nothing.
    first.listener()->on_click(first, ButtonClick{1, 1, true});
    EXPECT_EQ(multi->current(), 1);

    multi->set_listener(&heard);
    form.pointer_button(pen(7, 3, true));
    form.pointer_button(pen(7, 3, false));
    EXPECT_EQ(multi->current(), 1);
    // The button's press and release reach the listener as drags of the multinode, the click as
    // its click.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"drag", "drag", "click"}));
    EXPECT_EQ(heard.sources, (std::vector<Node*>{multi, multi, multi}));
    EXPECT_EQ(heard.drags[0].x, 7);
    EXPECT_EQ(heard.drags[0].y, 3);
    EXPECT_EQ(second.geometry_listener(), first.geometry_listener());
}

TEST_F(MultiNodeTest, OnlyAMultinodeTextReplacesItsButtonsCaptions) {
    load(u"Own");
    EXPECT_EQ(node<ButtonNode>(u"first").caption(), u"Own");
    EXPECT_EQ(node<ButtonNode>(u"second").caption(), u"Own");
    form.load_named(properties, u"Shared");
    multi = &node<MultiNode>(u"multi");
    EXPECT_EQ(multi->text(), u"Shared");
    EXPECT_EQ(node<ButtonNode>(u"first").caption(), u"Shared");
    EXPECT_EQ(node<ButtonNode>(u"second").caption(), u"Shared");
}

} // namespace
