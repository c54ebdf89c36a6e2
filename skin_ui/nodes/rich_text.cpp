/*
 * Turns a list of segments into positioned child nodes in two passes, with lines_ as the link
 * between them. The horizontal pass cuts the segments into lines, makes or drops text nodes to
 * match, and sets x positions. Height measurement then fills in the line heights, and the vertical
 * pass reads them. Since lines_ stores child indices, the width has to be laid out before heights
 * are measured, and segment order must match child order. Adding or clearing text only edits the
 * segments and marks sizes stale; new text nodes appear at the next horizontal layout.
 */
#include "skin_ui/nodes/rich_text.h"

#include "platform/string_ops.h"
#include "platform/word_wrap.h"
#include "skin_ui/nodes/clip_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

#include <algorithm>
#include <memory>

namespace {

using Kind = RichTextSegment::Kind;

// The full width a visible child takes on its line, borders included.
int outer_width(Node& child) {
    return child.border_min().x + child.preferred_width().preferred + child.border_max().x;
}

int outer_height(Node& child) {
    return child.border_min().y + child.preferred_height().preferred + child.border_max().y;
}

// Measures the run once: the stored extent holds until the text changes.
void measure_run(RichTextSegment& run) {
    // The size alone is not enough to skip the work: span_width and word_wrap also read the
    // extents, so they must be filled too.
    if ((run.width != 0 || run.height != 0) && !run.extents.empty()) {
        return;
    }
    const Point extent = run.font.text_extent(run.text, -1, &run.extents);
    run.width = extent.x;
    run.height = extent.y;
}

// The width of units [start, start + length) of the run, from its extents.
int span_width(const RichTextSegment& run, TextSpan span) {
    if (span.length <= 0) {
        return 0;
    }
    const auto last = static_cast<std::size_t>(span.start + span.length - 1);
    // Extents are cumulative, so the part before the span is subtracted. With extents 5, 9, 15,
    // the span {1, 2} gives 15 - 5 = 10.
    const int before = span.start > 0 ? run.extents[static_cast<std::size_t>(span.start - 1)] : 0;
    return run.extents[last] - before;
}

// Justified text is cut into words, each ending after a blank, a control unit or a zero-width
// space, which stays in the word; what follows the last such unit is the last word.
std::vector<TextSpan> words_of(std::u16string_view text, TextSpan span, bool justify) {
    if (!justify) {
        return {span};
    }
    std::vector<TextSpan> words;
    int start = span.start;
    const int end = span.start + span.length;
    for (int i = span.start; i < end; ++i) {
        const char16_t unit = text[static_cast<std::size_t>(i)];
        if (unit < 33 || unit == u'\u200B') {
            words.push_back({start, i + 1 - start});
            start = i + 1;
        }
    }
    // Pushed even when its length is 0, so the result always holds at least one word. "a b" gives
    // {0, 2} and {2, 1}, while "a " gives {0, 2} and {2, 0}.
    words.push_back({start, end - start});
    return words;
}

} // namespace

void RichText::insert_child(std::unique_ptr<Node> child, std::size_t index,
                            const ChildOrigin* origin) {
    RichTextSegment segment;
    segment.kind = Kind::child;
    // The raw pointer has to be taken here, before ownership moves to the base class below.
    segment.nodes.push_back(child.get());
    segments_.push_back(std::move(segment));
    Node::insert_child(std::move(child), index, origin);
}

// Finds the segment that refers to the child. An inline child takes its whole segment along, while
// a text node only leaves its run, whose text stays and gets a node again at the next layout.
void RichText::remove_child(Node* child, std::size_t index) {
    for (auto it = segments_.begin(); it != segments_.end(); ++it) {
        auto& nodes = it->nodes;
        const auto found = std::find(nodes.begin(), nodes.end(), child);
        if (found == nodes.end()) {
            continue;
        }
        if (it->kind == Kind::child) {
            segments_.erase(it);
        } else {
            nodes.erase(found);
        }
        // The search must stop here, because erasing a segment invalidates the iterator the loop
        // would advance.
        break;
    }
    Node::remove_child(child, index);
}

void RichText::on_child_changed() {
    mark_sizes_stale();
}

void RichText::set_text(std::u16string_view name, std::u16string_view text) {
    if (name == id()) {
        // Runs that add_text appended with other fonts or colours go as well. The new run is added
        // at the end, so run, child, run becomes child, run.
        clear_text();
        add_text(text, font_, color_);
    }
    Node::set_text(name, text);
}

void RichText::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    grow_ = properties.get_int(element, u"grow", 0) != 0;
    wrap_ = properties.get_int(element, u"wrap", 0) != 0;
    font_ = properties.get_font(element, u"font", default_node_font());
    color_ = properties.get_color(element, u"color", Color{0, 0, 0, 255});
    halign_ = horizontal_alignment_code(properties.get_string(element, u"halign", std::u16string()),
                                        TextNode::align_center);
    valign_ = vertical_alignment_code(properties.get_string(element, u"valign", std::u16string()),
                                      TextNode::align_vcenter);
    // The text comes after the other properties because add_text reads wrap_, and the font and
    // colour are stored in the run.
    const std::u16string& text = properties.get_string(element, u"text", std::u16string());
    if (!text.empty()) {
        add_text(properties.translate(text), font_, color_);
    }
}

void RichText::add_text(std::u16string_view text, const FontRef& font, Color color) {
    RichTextSegment run;
    run.kind = Kind::text;
    // The choice is made once, when the run is added: a wrapping node keeps its line feeds for
    // word_wrap to see.
    if (wrap_) {
        run.text = text;
    } else {
        replace_all(run.text, text, u"\n", u" ");
    }
    run.font = font;
    run.color = color;
    segments_.push_back(std::move(run));
    mark_sizes_stale();
}

void RichText::clear_text() {
    // Walks backwards, since erase returns the position after the removed run and the loop steps
    // down from there. Detaching a text node never erases a segment, so the iterator survives the
    // inner loop.
    for (auto it = segments_.end(); it != segments_.begin();) {
        --it;
        if (it->kind != Kind::text) {
            continue;
        }
        // Detaching leaves the run's node list through remove_child; the node dies here.
        while (!it->nodes.empty()) {
            detach_child(it->nodes.back());
        }
        it = segments_.erase(it);
    }
    mark_sizes_stale();
}

void RichText::draw(const SurfaceView& target, Point offset) {
    draw_children_clipped(*this, target, offset);
}

void RichText::layout_horizontal() {
    lines_.clear();
    // The index of the next child in the tree, advanced by this loop for inline children and by
    // flow_run for text nodes.
    std::size_t q = 0;
    for (RichTextSegment& segment : segments_) {
        if (segment.kind == Kind::text) {
            flow_run(segment, q);
            continue;
        }
        Node& child = *segment.nodes.front();
        if (child.visible()) {
            const int width = outer_width(child);
            // The first child opens a line however wide it is. After that, at width 100 with 70
            // used, a child of 40 starts a new line because 100 < 110. The local variable hides
            // the member function, hence this->.
            if (lines_.empty() || (wrap_ && this->width() < width + lines_.back().width)) {
                lines_.push_back({q, q, 0, 0});
            }
            lines_.back().end = q + 1;
            lines_.back().width += width;
        }
        // Hidden children count too, because q must match the tree's indices. One may therefore
        // lie inside a line's range, which is why later loops test visibility again.
        ++q;
    }
    place_lines_horizontally();
}

void RichText::flow_run(RichTextSegment& run, std::size_t& q) {
    measure_run(run);
    std::vector<TextSpan> spans;
    if (wrap_) {
        // The room already used on the current line, so that the first span is wrapped to fit
        // behind what stands there.
        const int offset = lines_.empty() ? 0 : lines_.back().width;
        spans = word_wrap(run.text, width(), run.extents, offset);
    } else {
        spans.push_back({0, static_cast<int>(run.text.size())});
    }
    std::size_t used = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        // The first span continues the current line.
        if (lines_.empty() || k > 0) {
            lines_.push_back({q, q, 0, 0});
        }
        for (const TextSpan word :
             words_of(run.text, spans[k], halign_ == TextNode::align_justify)) {
            TextNode* node;
            // The cast holds because the node list of a text run is filled only below, with
            // TextNodes. Nodes from the last layout are reused in order.
            if (run.nodes.size() > used) {
                node = static_cast<TextNode*>(run.nodes[used]);
            } else {
                auto made = std::make_unique<TextNode>();
                made->set_font(run.font);
                node = made.get();
                run.nodes.insert(run.nodes.begin() + static_cast<std::ptrdiff_t>(used), node);
                // The base insertion: a text node of the layout is no inline segment.
                Node::insert_child(std::move(made), q, nullptr);
            }
            const std::u16string_view text = std::u16string_view(run.text).substr(
                static_cast<std::size_t>(word.start), static_cast<std::size_t>(word.length));
            // A reused node that already shows this word keeps its size and colour, since a run's
            // font, colour and text do not change once it is added. The size comes from the run's
            // extents, so the node need not measure itself.
            if (node->text() != text) {
                node->set_text(text);
                node->set_color(run.color);
                node->set_design_size({span_width(run, word), run.height});
            }
            lines_.back().end = q + 1;
            lines_.back().width += node->design_size().x;
            ++q;
            ++used;
        }
    }
    // Surplus nodes sit at the child indices from q on, so removing them leaves q pointing at the
    // next segment's first child. Each detach shortens the list through remove_child, which ends
    // the loop.
    while (run.nodes.size() > used) {
        detach_child(run.nodes.back());
    }
}

void RichText::place_lines_horizontally() {
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const RichTextRow& line = lines_[l];
        // Negative when a line is wider than the node; centred and right-aligned lines then start
        // left of x().
        const int free = width() - line.width;
        const bool last = l + 1 == lines_.size();
        int running = 0;
        for (std::size_t i = line.first; i < line.end; ++i) {
            Node& node = child(i);
            if (!node.visible()) {
                continue;
            }
            int offset = 0;
            switch (halign_) {
            case TextNode::align_center:
                offset = free / 2;
                break;
            case TextNode::align_right:
                offset = free;
                break;
            case TextNode::align_justify:
                // The offset is the sum of the gaps so far, not one gap: three words with 20 free
                // get 0, 10 and 20, so the last ends at the right edge. The last line stays left,
                // and a line of one child would divide by zero.
                if (!last && line.end - line.first > 1) {
                    offset = static_cast<int>(i - line.first) * free /
                             static_cast<int>(line.end - line.first - 1);
                }
                break;
            default:
                break;
            }
            const int preferred = node.preferred_width().preferred;
            node.set_horizontal(x() + offset + running + node.border_min().x, preferred);
            running += preferred + node.border_min().x + node.border_max().x;
        }
    }
}

// Also stores each line's height, which layout_vertical depends on, so the loop runs even when
// grow_ is off. The content raises only the preferred height, not the minimum.
void RichText::measure_height(SizePair& pair) {
    pair.preferred = std::max(pair.preferred, design_size().y);
    pair.minimum = std::max(pair.minimum, design_size().y);
    int total = 0;
    for (RichTextRow& line : lines_) {
        line.height = 0;
        for (std::size_t i = line.first; i < line.end; ++i) {
            Node& node = child(i);
            if (node.visible()) {
                line.height = std::max(line.height, outer_height(node));
            }
        }
        total += line.height;
    }
    if (grow_) {
        pair.preferred = std::max(pair.preferred, total);
    }
}

void RichText::measure_width(SizePair& pair) {
    pair.preferred = std::max(pair.preferred, design_size().x);
    pair.minimum = std::max(pair.minimum, design_size().x);
    if (!grow_) {
        return;
    }
    // Adds everything up as one unbroken line, even with wrapping on, and so does not need lines_
    // to be current.
    int total = 0;
    for (RichTextSegment& segment : segments_) {
        if (segment.kind == Kind::text) {
            measure_run(segment);
            total += segment.width;
        } else if (Node& node = *segment.nodes.front(); node.visible()) {
            total += outer_width(node);
        }
    }
    pair.preferred = std::max(pair.preferred, total);
}

void RichText::layout_vertical() {
    // The line heights come with the height measurement, which normally ran just before.
    preferred_height();
    int total = 0;
    for (const RichTextRow& line : lines_) {
        total += line.height;
    }
    int running = 0;
    // Clamped at 0 so that content taller than the node starts at its top: in a height of 100, a
    // total of 60 starts at 20 and a total of 140 at 0.
    if (valign_ == TextNode::align_vcenter) {
        running = std::max(0, (height() - total) / 2);
    } else if (valign_ == TextNode::align_bottom) {
        running = std::max(0, height() - total);
    }
    for (const RichTextRow& line : lines_) {
        for (std::size_t i = line.first; i < line.end; ++i) {
            Node& node = child(i);
            if (!node.visible()) {
                continue;
            }
            // The line acts as the slot the child is anchored in. In a line of 30 with borders 2
            // and 2, a centred child 10 high gets offset (26 - 10) / 2 = 8.
            const int free = line.height - node.border_min().y - node.border_max().y;
            const int preferred = node.preferred_height().preferred;
            int offset = 0;
            int height = preferred;
            switch (node.anchor_y()) {
            case Anchor::center:
                offset = (free - preferred) / 2;
                break;
            case Anchor::max_side:
                offset = free - preferred;
                break;
            case Anchor::both_side:
                height = free;
                break;
            default:
                break;
            }
            node.set_vertical(y() + running + node.border_min().y + offset, height);
        }
        running += line.height;
    }
}
