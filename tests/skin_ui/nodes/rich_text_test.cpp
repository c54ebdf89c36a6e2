/*
 * Checks how a rich text node turns text runs and inline children into segments, breaks them into
 * lines and places them, and how a clip node cuts its children. Most tests build a form with
 * load_rich, add content, call lay_out and then read the result. Segments are there as soon as
 * content is added, while lines and the text nodes for the runs appear with the layout, so reading
 * those earlier finds nothing new.
 */
#include "skin_ui/nodes/rich_text.h"

#include "platform/word_wrap.h"
#include "skin_ui/nodes/clip_node.h"
#include "skin_ui/nodes/color_fill_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/raster/render_surface.h"
#include "tests/skin_ui/nodes/text_skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;

constexpr Point canvas{200, 100};

class RichTextTest : public testing::Test {
protected:
    // A form holding the rich text "r" at (10, 20) of the size, with the properties and children.
    RichText& load_rich(Point size, SkinElementSource rich) {
        rich.string(u"type", skin.s(u"richtext")).string(u"id", skin.s(u"r"));
        // Replacing the form destroys the previous tree, so a reference returned by an earlier
        // call must not be used after this. The position {10, 20} is where the 10 and 20 in the
        // expected coordinates come from.
        form = skin.form_with(skin.lettered(rich), {10, 20}, size);
        EXPECT_NE(form, nullptr);
        return static_cast<RichText&>(form->child(0));
    }

    SkinElementSource block(const std::u16string& id, Point size) {
        return skin.typed(u"color", id)
            .color(u"color", 255, 0, 0)
            .point(u"design_size", static_cast<std::int16_t>(size.x),
                   static_cast<std::int16_t>(size.y));
    }

    static Node& add_block(RichText& rich, Point size) {
        // No colour is set, so the block paints the node's default, the 255, 0, 255 that the
        // drawing test expects. The rich text takes ownership, and the returned reference lasts
        // while it keeps the child.
        auto node = std::make_unique<ColorFillNode>();
        node->set_design_size(size);
        return rich.add_child(std::move(node));
    }

    void lay_out() { test::lay_out(*form, canvas); }

    // The text nodes and inline children of one line.
    static std::vector<Node*> line_nodes(RichText& rich, std::size_t line) {
        // A line is a half-open range of child indexes, not of segments, and it is filled by the
        // layout.
        std::vector<Node*> out;
        for (std::size_t i = rich.lines()[line].first; i < rich.lines()[line].end; ++i) {
            out.push_back(&rich.child(i));
        }
        return out;
    }
    // The cast is unchecked, so the node must be a text node; an inline block must not be passed.
    static std::u16string text_of(Node* node) { return static_cast<TextNode*>(node)->text(); }

    // The node matters just for the 0 given when it has no segments. The measure uses the skin's
    // first font, so it fits runs added with font().
    int width_of(const RichText& rich, std::u16string_view text) {
        return rich.segments().empty() ? 0 : font().text_extent(text, -1, nullptr).x;
    }
    FontRef font() { return skin.properties.fonts().front(); }

    // Declared before the form, so the nodes are destroyed while the skin still exists.
    test::TextSkin skin;
    std::unique_ptr<Node> form;
};

TEST_F(RichTextTest, LoadReadsItsPropertiesAndAFirstRun) {
    using Case = test::AlignmentCase;
    // The numbers are the expected enum values. Lower-case "left" gives 1 and not LEFT's 0, so
    // names are matched by case.
    for (const Case c : {Case{u"LEFT", u"TOP", 0, 0}, Case{u"JUSTIFY", u"BOTTOM", 3, 2},
                         Case{u"left", u"CENTER", 1, 1}}) {
        RichText& rich = load_rich({50, 20}, SkinElementSource()
                                                 .string(u"halign", skin.s(c.halign))
                                                 .string(u"valign", skin.s(c.valign))
                                                 .string(u"text", skin.s(u"a\nb"))
                                                 .child(block(u"b", {5, 5})));
        EXPECT_EQ(rich.halign(), c.horizontal);
        EXPECT_EQ(rich.valign(), c.vertical);
        // The skin's child first, then the run; without wrapping a line feed is a blank.
        ASSERT_EQ(rich.segments().size(), 2u);
        EXPECT_EQ(rich.segments()[0].kind, RichTextSegment::Kind::child);
        EXPECT_EQ(rich.segments()[0].nodes, (std::vector<Node*>{&rich.child(0)}));
        EXPECT_EQ(rich.segments()[1].kind, RichTextSegment::Kind::text);
        EXPECT_EQ(rich.segments()[1].text, u"a b");
        EXPECT_EQ(rich.segments()[1].color, (Color{255, 255, 255, 255}));
    }
    // An empty text makes no segment at all, not a segment holding an empty string.
    RichText& empty = load_rich({50, 20}, SkinElementSource().string(u"text", skin.s(u"")));
    EXPECT_TRUE(empty.segments().empty());
}

TEST_F(RichTextTest, WithoutWrappingEverythingStaysOnOneLine) {
    RichText& rich = load_rich({50, 20}, SkinElementSource().string(u"halign", skin.s(u"LEFT")));
    rich.add_text(u"ab\ncd", font(), Color{});
    Node& after = add_block(rich, {30, 10});
    lay_out();
    ASSERT_EQ(rich.lines().size(), 1u);
    ASSERT_EQ(rich.child_count(), 2u);
    EXPECT_EQ(text_of(&rich.child(0)), u"ab cd");
    EXPECT_EQ(rich.child(0).x(), 10);
    // The child follows the text although it overflows the node.
    EXPECT_EQ(after.x(), 10 + width_of(rich, u"ab cd"));
    EXPECT_GT(after.x() + after.width(), rich.x() + rich.width());
}

TEST_F(RichTextTest, WrappedTextContinuesTheLineAChildStarted) {
    const std::u16string text = u"cccc dddd eeee ffff";
    RichText& rich = load_rich({80, 60}, SkinElementSource()
                                             .integer(u"wrap", 1)
                                             .string(u"halign", skin.s(u"LEFT"))
                                             .child(block(u"b", {20, 8})));
    rich.add_text(text, font(), Color{});
    lay_out();
    std::vector<int> extents;
    font().text_extent(text, -1, &extents);
    // The expected breaks come from the same word_wrap function: 80 is the node's width and 20 the
    // part of the first line that the child already takes.
    const std::vector<TextSpan> spans = word_wrap(text, 80, extents, 20);
    // With a single span nothing would wrap and the loop below would prove little.
    ASSERT_GE(spans.size(), 2u);
    ASSERT_EQ(rich.lines().size(), spans.size());
    // The first span shares the child's line, placed behind it.
    EXPECT_EQ(line_nodes(rich, 0).front(), &rich.child(0));
    // The node's left edge at 10 plus the child's width of 20.
    EXPECT_EQ(rich.child(1).x(), 10 + 20);
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const std::vector<Node*> nodes = line_nodes(rich, k);
        // The first line holds the child and then its text, the others just text, so the last node
        // is the text in both cases.
        const Node* word = nodes.back();
        EXPECT_EQ(text_of(nodes.back()), text.substr(static_cast<std::size_t>(spans[k].start),
                                                     static_cast<std::size_t>(spans[k].length)));
        EXPECT_EQ(word->height(), font()->height());
    }
}

TEST_F(RichTextTest, JustifiedLinesReachBothEdgesButTheLastAndSingleWordsStayLeft) {
    // This first node is not examined. The width of the long word is needed before the real node
    // can be sized, and font() needs a font in the skin's list.
    RichText* rich = &load_rich({10, 10}, SkinElementSource());
    const int width = font().text_extent(u"Mmmmmmmm", -1, nullptr).x;
    rich = &load_rich(
        {width, 60}, SkinElementSource().integer(u"wrap", 1).string(u"halign", skin.s(u"JUSTIFY")));
    // The node is exactly as wide as the long word, which therefore fills the second line alone
    // and pushes x to a third.
    rich->add_text(u"a b c Mmmmmmmm x", font(), Color{});
    lay_out();
    ASSERT_EQ(rich->lines().size(), 3u);

    const std::vector<Node*> first = line_nodes(*rich, 0);
    // A justified line has one text node per word, because the words must move apart. Each keeps
    // its trailing blank except the last, whose blank would hold it off the right edge.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(text_of(first[0]), u"a ");
    EXPECT_EQ(text_of(first[1]), u"b ");
    EXPECT_EQ(text_of(first[2]), u"c");
    EXPECT_EQ(first[0]->x(), rich->x());
    EXPECT_EQ(first[2]->x() + first[2]->width(), rich->x() + rich->width());
    // The spare width is added between the nodes, on top of the blank that each already carries.
    EXPECT_GT(first[1]->x(), first[0]->x() + first[0]->width());

    const std::vector<Node*> alone = line_nodes(*rich, 1);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0]->x(), rich->x());
    const std::vector<Node*> last = line_nodes(*rich, 2);
    EXPECT_EQ(text_of(last[0]), u"x");
    EXPECT_EQ(last[0]->x(), rich->x());
}

TEST_F(RichTextTest, ALineIsPlacedByTheAlignment) {
    struct Case {
        const char16_t* halign;
        int x;
    };
    // A child 40 pixels narrower than the node.
    for (const Case c : {Case{u"", 20}, Case{u"LEFT", 0}, Case{u"RIGHT", 40}}) {
        RichText& rich = load_rich(
            {100, 20},
            SkinElementSource().string(u"halign", skin.s(c.halign)).child(block(u"b", {60, 10})));
        lay_out();
        EXPECT_EQ(rich.child(0).x(), 10 + c.x) << c.x;
    }
}

TEST_F(RichTextTest, LinesArePlacedByTheVerticalAlignmentNeverAboveTheTop) {
    struct Case {
        const char16_t* valign;
        int content_height;
        int y;
    };
    // Centring 40 in 30 would start at -5, which is held at 0 so that the top stays visible. A
    // height of 10 leaves 20 free: half for VCENTER, all for BOTTOM.
    const Case cases[] = {
        {u"VCENTER", 40, 0}, // taller than the node: from its top
        {u"VCENTER", 10, 10},
        {u"BOTTOM", 10, 20},
        {u"TOP", 10, 0},
    };
    for (const Case& c : cases) {
        RichText& rich = load_rich({50, 30}, SkinElementSource()
                                                 .string(u"valign", skin.s(c.valign))
                                                 .child(block(u"b", {20, c.content_height})));
        lay_out();
        EXPECT_EQ(rich.child(0).y(), 20 + c.y) << c.content_height;
        EXPECT_EQ(rich.child(0).height(), c.content_height);
    }
}

TEST_F(RichTextTest, SetTextWithTheIdReplacesTheRunsAndKeepsTheChildren) {
    RichText& rich = load_rich({100, 20}, SkinElementSource()
                                              .string(u"text", skin.s(u"one two"))
                                              .child(skin.typed(u"text", u"label")));
    auto& label = static_cast<TextNode&>(rich.child(0));
    lay_out();
    // One text node for the run and the label; without wrapping or justifying, both words share a
    // node.
    ASSERT_EQ(rich.child_count(), 2u);

    form->set_text(u"r", u"three");
    ASSERT_EQ(rich.segments().size(), 2u);
    EXPECT_EQ(rich.segments()[1].text, u"three");
    // The old run's text node goes at once, but the node for the new run is not made before the
    // next layout, so the label is alone here.
    EXPECT_EQ(rich.child_count(), 1u);
    EXPECT_EQ(&rich.child(0), &label);
    EXPECT_EQ(label.text(), u"");

    form->set_text(u"label", u"four");
    EXPECT_EQ(label.text(), u"four");
    EXPECT_EQ(rich.segments()[1].text, u"three");
    lay_out();
    ASSERT_EQ(rich.child_count(), 2u);
    EXPECT_EQ(text_of(&rich.child(1)), u"three");
}

TEST_F(RichTextTest, TextNodesAreReusedAndTheSurplusDestroyed) {
    RichText& rich = load_rich(
        {200, 20}, SkinElementSource().integer(u"wrap", 1).string(u"halign", skin.s(u"JUSTIFY")));
    // The counter covers every live text node, so the test compares with this starting value
    // instead of with fixed numbers.
    const int before = TextNode::live_count();
    rich.add_text(u"a b c d", font(), Color{});
    lay_out();
    // The nodes the layout made leave no layout due behind them.
    EXPECT_FALSE(form->layout_dirty());
    // Four words of a justified line, hence four nodes.
    ASSERT_EQ(rich.child_count(), 4u);
    EXPECT_EQ(TextNode::live_count(), before + 4);

    rich.clear_text();
    rich.add_text(u"a e", font(), Color{});
    lay_out();
    // The run's nodes went with the old run; the new run makes two.
    ASSERT_EQ(rich.child_count(), 2u);
    EXPECT_EQ(TextNode::live_count(), before + 2);

    // Later layouts of the same content keep the same nodes.
    const std::vector<Node*> nodes = line_nodes(rich, 0);
    // One pixel wider and back makes the layout run again, yet ends at the width where the nodes
    // were noted.
    form->set_horizontal(0, canvas.x + 1);
    form->set_horizontal(0, canvas.x);
    EXPECT_EQ(line_nodes(rich, 0), nodes);
    EXPECT_EQ(TextNode::live_count(), before + 2);
}

TEST_F(RichTextTest, InlineChildrenThatHideOrLeaveLeaveTheFlow) {
    RichText& rich = load_rich({100, 20}, SkinElementSource()
                                              .string(u"halign", skin.s(u"LEFT"))
                                              .child(block(u"a", {10, 5}))
                                              .child(block(u"b", {20, 5}))
                                              .child(block(u"c", {30, 5})));
    lay_out();
    Node& b = rich.child(1);
    Node& c = rich.child(2);
    // The node's left edge at 10, plus a's 10 and b's 20.
    EXPECT_EQ(c.x(), 10 + 30);

    b.set_visible(false);
    lay_out();
    EXPECT_EQ(c.x(), 10 + 10);

    // A child taken out of the tree is no longer part of the content.
    std::unique_ptr<Node> taken = rich.detach_child(&rich.child(0));
    // The hidden b gives up its place in the line but is still a segment, so b and c remain.
    ASSERT_EQ(rich.segments().size(), 2u);
    lay_out();
    EXPECT_EQ(c.x(), 10);
}

TEST_F(RichTextTest, GrowMeasuresTheWholeContentOnOneLine) {
    RichText& grown =
        load_rich({5, 6}, SkinElementSource()
                              .integer(u"grow", 1)
                              .child(block(u"b", {20, 30}).point(u"border_min", 2, 0)));
    grown.add_text(u"Wide text", font(), Color{});
    // The 22 is the block's width of 20 plus its left border of 2.
    EXPECT_EQ(grown.preferred_width().preferred, width_of(grown, u"Wide text") + 22);
    lay_out();
    // The block's height wins over both the text and the design height of 6.
    EXPECT_EQ(grown.preferred_height().preferred, 30);

    RichText& fixed = load_rich({5, 6}, SkinElementSource().child(block(u"b", {20, 30})));
    fixed.add_text(u"Wide text", font(), Color{});
    // Without "grow" the design size is both preferred and minimum, whatever the content.
    EXPECT_EQ(fixed.preferred_width(), (SizePair{5, 5}));
    lay_out();
    EXPECT_EQ(fixed.preferred_height(), (SizePair{6, 6}));
}

TEST_F(RichTextTest, ItDrawsItsWordsAndChildrenClippedToItsRectangle) {
    RichText& rich = load_rich({40, 30}, SkinElementSource().string(u"halign", skin.s(u"LEFT")));
    rich.add_text(u"Hi", font(), Color{255, 255, 255, 255});
    add_block(rich, {100, 10});
    lay_out();
    // Both surfaces start from the same pattern, so a pixel painted outside the expected areas
    // shows up as a difference.
    auto target = test::patterned(canvas);
    form->paint(*target, {0, 0});

    const int h = font()->height();
    // No vertical alignment is given, so the line is centred: half of what its height leaves of
    // the node's 30.
    const int top = 20 + (30 - h) / 2;
    const int text_width = width_of(rich, u"Hi");
    auto expected = test::patterned(canvas);
    font().draw_text(*expected, 255, 255, 255, u"Hi", {10, top}, {text_width, h}, 1, 0, false);
    // The block asks for 100 pixels but is cut at the node's right edge, which leaves 40 -
    // text_width. It is expected over the line's full height.
    fill_rgba(*expected, {10 + text_width, top}, {40 - text_width, h}, 255, 0, 255, 255);
    EXPECT_EQ(test::pixels_of(*target), test::pixels_of(*expected));
}

TEST(ClipNodeDraw, ChildrenAreCutToTheNodesRectangle) {
    Node root;
    auto& clip = static_cast<ClipNode&>(root.add_child(std::make_unique<ClipNode>()));
    clip.set_anchors(Anchor::min_side, Anchor::min_side);
    clip.set_border_min({3, 2});
    clip.set_design_size({5, 4});
    auto fill = std::make_unique<ColorFillNode>();
    fill->set_anchors(Anchor::min_side_no_size, Anchor::min_side_no_size);
    // Far larger than the clip node's 5 x 4 and the 20 x 20 target, so without clipping the fill
    // would run over the black around it.
    fill->set_design_size({50, 50});
    clip.add_child(std::move(fill));
    test::lay_out(root, {20, 20});

    RenderSurface target({20, 20});
    fill_rgba(target, {0, 0}, {20, 20}, 0, 0, 0, 255);
    root.paint(target, {0, 0});
    RenderSurface expected({20, 20});
    fill_rgba(expected, {0, 0}, {20, 20}, 0, 0, 0, 255);
    // The border {3, 2} gives the corner and the clip node's design size the extent.
    fill_rgba(expected, {3, 2}, {5, 4}, 255, 0, 255, 255);
    EXPECT_EQ(test::pixels_of(target), test::pixels_of(expected));
}

} // namespace
