/*
 * Checks a text node by comparing pixels: the node is painted over a patterned surface, and its
 * own font draws the expected lines directly onto a second surface with the same pattern.
 * load_text builds a form with one text node and keeps it in the fixture, drawn paints that form,
 * and expected replays a list of Line entries through the node's font. Heights and widths are
 * measured from the font at run time, so the expected positions are formulas and not fixed pixel
 * counts. A new load_text replaces the form, so a node reference from an earlier call must not be
 * used after it.
 */
#include "skin_ui/nodes/text_node.h"

#include "skin_ui/raster/render_surface.h"
#include "tests/skin_ui/nodes/text_skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;

constexpr Point canvas{160, 120};

class TextNodeTest : public testing::Test {
protected:
    // A form holding one text node "t" at (10, 20) of the size, with the extra properties.
    TextNode& load_text(Point size, const std::u16string& text, SkinElementSource extra) {
        SkinElementSource node = extra.string(u"type", skin.s(u"text")).string(u"id", skin.s(u"t"));
        // An empty text leaves the property out altogether, so such a node shows what it holds by
        // default.
        if (!text.empty()) {
            node.string(u"text", skin.s(text));
        }
        // The assignment destroys the form of an earlier call. Tests that load twice copy the
        // measurements they need out of the old node first.
        form = skin.form_with(skin.lettered(node), {10, 20}, size);
        EXPECT_NE(form, nullptr);
        test::lay_out(*form, canvas);
        return static_cast<TextNode&>(form->child(0));
    }

    // The node drawn over the pattern.
    std::vector<std::uint16_t> drawn(TextNode& node) {
        auto target = test::patterned(canvas);
        form->paint(*target, {0, 0});
        // The expected lines are given in surface coordinates, which match the node only while it
        // sits at (10, 20) in a form painted at (0, 0).
        EXPECT_EQ(node.position(), (Point{10, 20}));
        return test::pixels_of(*target);
    }

    // What the font itself draws over the pattern: one call per (text, box, alignments).
    struct Line {
        std::u16string text;
        Point position;
        Point size;
        int horizontal;
        int vertical;
        bool ellipsis;
    };
    std::vector<std::uint16_t> expected(const TextNode& node, const std::vector<Line>& lines) {
        auto target = test::patterned(canvas);
        for (const Line& line : lines) {
            // White is the colour that lettered gives the node, so a difference in pixels comes
            // from the placing, the text or the ellipsis.
            node.font().draw_text(*target, 255, 255, 255, line.text, line.position, line.size,
                                  line.horizontal, line.vertical, line.ellipsis);
        }
        return test::pixels_of(*target);
    }

    int line_height(const TextNode& node) { return node.font()->height(); }
    int width_of(const TextNode& node, std::u16string_view text) {
        return node.font().text_extent(text, -1, nullptr).x;
    }

    test::TextSkin skin;
    std::unique_ptr<Node> form;
};

TEST_F(TextNodeTest, LoadReadsTheAlignmentKeywordsExactly) {
    using Case = test::AlignmentCase;
    // CENTER and VCENTER both give the vertical code 1. A keyword in lower case is not recognised
    // and ends up with the same code as an empty one, 1 on both axes.
    const Case cases[] = {
        {u"LEFT", u"TOP", 0, 0},       {u"CENTER", u"VCENTER", 1, 1}, {u"RIGHT", u"BOTTOM", 2, 2},
        {u"JUSTIFY", u"CENTER", 3, 1}, {u"left", u"bottom", 1, 1},    {u"", u"", 1, 1},
    };
    SkinElementSource root;
    for (const Case& c : cases) {
        root.child(skin.typed(u"text", u"x")
                       .string(u"halign", skin.s(c.halign))
                       .string(u"valign", skin.s(c.valign)));
    }
    // This child has neither keyword and no text, font or colour. It comes after the six cases, so
    // its index is std::size(cases).
    root.child(skin.typed(u"text", u"defaults"));
    ASSERT_TRUE(skin.load(SkinFileBuilder().element(u"Form", root)));
    form = skin.make(u"Form");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& node = static_cast<TextNode&>(form->child(i));
        EXPECT_EQ(node.halign(), cases[i].horizontal) << i;
        EXPECT_EQ(node.valign(), cases[i].vertical) << i;
    }
    const auto& plain = static_cast<TextNode&>(form->child(std::size(cases)));
    EXPECT_EQ(plain.text(), u"");
    EXPECT_EQ(plain.color(), (Color{0, 0, 0, 255}));
    EXPECT_EQ(plain.font().get(), default_node_font().get());
    EXPECT_FALSE(plain.grow() || plain.grow_min() || plain.wrap() || plain.ellipsis());
}

TEST_F(TextNodeTest, OneLineIsDrawnInTheNodesBoxByItsAlignment) {
    // The codes are those the font is asked to draw with.
    using Case = test::AlignmentCase;
    // JUSTIFY is stored in the node as code 3, but a single line of it is drawn with code 0, the
    // same as LEFT.
    for (const Case c : {Case{u"LEFT", u"TOP", 0, 0}, Case{u"RIGHT", u"BOTTOM", 2, 2},
                         Case{u"CENTER", u"VCENTER", 1, 1}, Case{u"JUSTIFY", u"TOP", 0, 0}}) {
        SCOPED_TRACE(
            std::string(c.halign, c.halign + std::char_traits<char16_t>::length(c.halign)));
        TextNode& node = load_text({120, 40}, u"Hello",
                                   SkinElementSource()
                                       .string(u"halign", skin.s(c.halign))
                                       .string(u"valign", skin.s(c.valign)));
        const int h = line_height(node);
        // The node covers y 20 to 60. With a line height of 12 the line's top is 20 for code 0, 20
        // + 28 / 2 = 34 for code 1 and 48 for code 2. The node works out this top itself, so the
        // font gets a box one line high and the vertical code 0, while the horizontal code is
        // passed on with the full width of 120.
        const int top = c.vertical == 0 ? 20 : c.vertical == 1 ? 20 + (40 - h) / 2 : 60 - h;
        EXPECT_EQ(drawn(node),
                  expected(node, {{u"Hello", {10, top}, {120, h}, c.horizontal, 0, false}}));
    }
}

TEST_F(TextNodeTest, WrappedTextWithEllipsisStopsAtTheLineThatWouldNotFit) {
    // Each word fills a line of its own; the node is two and a half lines high.
    TextNode* node = &load_text({1, 1}, u"", SkinElementSource());
    // The first node serves only to measure the font; the real one needs these numbers for its
    // size.
    const int h = line_height(*node);
    const int w = width_of(*node, u"Mmmm");
    for (const bool ellipsis : {true, false}) {
        SCOPED_TRACE(ellipsis);
        node = &load_text({static_cast<int>(w), h * 5 / 2}, u"Mmmm Nnnn Oooo",
                          SkinElementSource()
                              .integer(u"wrap", 1)
                              .integer(u"ellipsis", ellipsis ? 1 : 0)
                              .string(u"valign", skin.s(u"TOP"))
                              .string(u"halign", skin.s(u"LEFT")));
        // A span is a start and a length. The spaces at 4 and 9 belong to no line.
        ASSERT_EQ(node->lines(), (std::vector<TextSpan>{{0, 4}, {5, 4}, {10, 4}}));
        std::vector<Line> lines = {{u"Mmmm", {10, 20}, {w, h}, 0, 0, ellipsis},
                                   {u"Nnnn", {10, 20 + h}, {w, h}, 0, 0, ellipsis}};
        if (ellipsis) {
            // With h = 12 the node is 30 high and the third line would end at 36, so it is left
            // out. The ellipsis is drawn instead, in the box of the whole node with the vertical
            // code 2, which puts it at the bottom.
            lines.push_back({u"\u2026", {10, 20}, {w, h * 5 / 2}, 0, 2, false});
        } else {
            // Without the ellipsis a line is drawn as long as its top is inside the node: 2h is
            // less than 2.5h.
            lines.push_back({u"Oooo", {10, 20 + 2 * h}, {w, h}, 0, 0, false});
        }
        EXPECT_EQ(drawn(*node), expected(*node, lines));
    }
}

TEST_F(TextNodeTest, AnEllipsisCutsASingleLineTooWideForTheNode) {
    TextNode& node =
        load_text({50, 20}, u"A line far too wide",
                  SkinElementSource().integer(u"ellipsis", 1).string(u"halign", skin.s(u"LEFT")));
    const int h = line_height(node);
    const auto pixels = drawn(node);
    EXPECT_EQ(
        pixels,
        expected(node, {{u"A line far too wide", {10, 20 + (20 - h) / 2}, {50, h}, 0, 0, true}}));
    // Guards the check above: if the flag made no difference to the pixels, the first comparison
    // would prove nothing.
    EXPECT_NE(
        pixels,
        expected(node, {{u"A line far too wide", {10, 20 + (20 - h) / 2}, {50, h}, 0, 0, false}}));
}

TEST_F(TextNodeTest, CentredLinesThatDoNotFitStartAboveTheNodeAndStopAtItsBottom) {
    TextNode* node = &load_text({1, 1}, u"", SkinElementSource());
    const int h = line_height(*node);
    const int w = width_of(*node, u"Mmmm");
    // Four lines in a node one and a half lines high: the first starts above its top.
    node =
        &load_text({w, h * 3 / 2}, u"Mmmm Nnnn Oooo Pppp", SkinElementSource().integer(u"wrap", 1));
    ASSERT_EQ(node->lines().size(), 4u);
    // With h = 12 the node is 18 high and the text 48, so the top is 20 + (18 - 48) / 2 = 5. The
    // lines start at 5, 17 and 29; the fourth would start at 41, past the node's bottom at 38. The
    // first line lies wholly above the node and is drawn all the same.
    const int top = 20 + (h * 3 / 2 - 4 * h) / 2;
    ASSERT_LT(top, 20);
    std::vector<Line> lines;
    int y = top;
    for (const char16_t* word : {u"Mmmm", u"Nnnn", u"Oooo", u"Pppp"}) {
        if (y >= 20 + h * 3 / 2) {
            break;
        }
        lines.push_back({word, {10, y}, {w, h}, 1, 0, false});
        y += h;
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(drawn(*node), expected(*node, lines));
}

TEST_F(TextNodeTest, AWrappedTextFollowsItsNodesWidth) {
    // Wider than the form: the node takes the form's width less its left border.
    TextNode& node = load_text({1000, 40}, u"Mmmm Nnnn", SkinElementSource().integer(u"wrap", 1));
    ASSERT_EQ(node.width(), canvas.x - 10);
    // At a width of 150 both words and the space between them make one line of nine characters.
    EXPECT_EQ(node.lines(), (std::vector<TextSpan>{{0, 9}}));
    // A narrower form (a turned screen) wraps the text again at the new width.
    form->set_horizontal(0, 10 + width_of(node, u"Mmmm"));
    // The form is 10 wider than one word and the left border takes those 10, so just one word fits
    // a line. No new load or paint is needed for the new spans.
    EXPECT_EQ(node.lines(), (std::vector<TextSpan>{{0, 4}, {5, 4}}));
}

TEST_F(TextNodeTest, GrowMeasuresTheTextAndGrowMinAlsoTheMinimum) {
    TextNode& both = load_text({4, 2}, u"Hi there",
                               SkinElementSource().integer(u"grow", 1).integer(u"grow_min", 1));
    const int text_width = width_of(both, u"Hi there");
    const int h = line_height(both);
    // The first of the pair is the preferred size, the second the minimum. With grow_min both come
    // from the text; with grow alone the minimum stays at the design size of 4 by 2.
    EXPECT_EQ(both.preferred_width(), (SizePair{text_width, text_width}));
    EXPECT_EQ(both.preferred_height(), (SizePair{h, h}));

    TextNode& grow = load_text({4, 2}, u"Hi there", SkinElementSource().integer(u"grow", 1));
    EXPECT_EQ(grow.preferred_width(), (SizePair{text_width, 4}));
    EXPECT_EQ(grow.preferred_height(), (SizePair{h, 2}));

    TextNode& fixed = load_text({4, 2}, u"Hi there", SkinElementSource());
    EXPECT_EQ(fixed.preferred_width(), (SizePair{4, 4}));
}

TEST_F(TextNodeTest, SettersMarkOnlyWhatTheyChange) {
    TextNode& node = load_text({40, 20}, u"same", SkinElementSource().integer(u"grow", 1));
    // Painting clears the marks left by loading and layout, so a mark seen later comes from a
    // setter.
    form->paint(*test::patterned(canvas), {0, 0});
    ASSERT_FALSE(form->redraw_dirty() || form->layout_dirty());

    // These are the values the node already has, white being the colour given by lettered, so none
    // of the three calls may mark anything.
    node.set_text(u"same");
    node.set_color(Color{255, 255, 255, 255});
    node.set_font(node.font());
    EXPECT_FALSE(form->redraw_dirty() || form->layout_dirty());

    // A colour cannot change the measured size, so it asks for a redraw but not for a layout.
    node.set_color(Color{255, 255, 255, 0});
    EXPECT_TRUE(form->redraw_dirty());
    EXPECT_FALSE(form->layout_dirty());

    node.set_text(u"other");
    EXPECT_TRUE(form->layout_dirty());
    // The form's preferred width counts the left border of 10 as well as the new text, and it is
    // up to date before any new layout.
    EXPECT_TRUE(form->preferred_width().preferred >= 10 + width_of(node, u"other"));
}

TEST_F(TextNodeTest, SetTextByNameReachesTheNodeWithThatIdAndItsChildren) {
    ASSERT_TRUE(skin.load(SkinFileBuilder().element(
        u"Form", SkinElementSource().child(
                     skin.typed(u"text", u"outer").child(skin.typed(u"text", u"inner"))))));
    form = skin.make(u"Form");
    auto& outer = static_cast<TextNode&>(form->child(0));
    auto& inner = static_cast<TextNode&>(outer.child(0));
    // The inner node is set first, so that setting the outer one afterwards would show up if it
    // also wrote to its child.
    form->set_text(u"inner", u"one");
    EXPECT_EQ(outer.text(), u"");
    EXPECT_EQ(inner.text(), u"one");
    form->set_text(u"outer", u"two");
    EXPECT_EQ(outer.text(), u"two");
    EXPECT_EQ(inner.text(), u"one");
}

TEST_F(TextNodeTest, AnEmptyTextDrawsNothing) {
    TextNode& node =
        load_text({30, 4}, u"", SkinElementSource().integer(u"wrap", 1).integer(u"ellipsis", 1));
    // Wrap and ellipsis are both on, in a node only 4 pixels high, so a stray ellipsis would show
    // as a changed pixel.
    EXPECT_EQ(drawn(node), test::pixels_of(*test::patterned(canvas)));
}

TEST_F(TextNodeTest, TheLiveCountFollowsConstructionAndDestruction) {
    // The count is shared by all text nodes of the process, so only the difference from this start
    // value is checked.
    const int before = TextNode::live_count();
    {
        TextNode a;
        auto b = std::make_unique<TextNode>();
        EXPECT_EQ(TextNode::live_count(), before + 2);
    }
    EXPECT_EQ(TextNode::live_count(), before);
}

} // namespace
