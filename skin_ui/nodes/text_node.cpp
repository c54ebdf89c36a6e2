/*
 * Measures, wraps and draws one text from a layout cached in the node. Changing the text or font
 * wipes the cache, and the next call that needs lines rebuilds it. Character extents outlive the
 * line spans: a new width rewraps from the stored extents without measuring the font again.
 * Wrapping uses the node's current width, so that width must be set before a wrapped text's height
 * is asked for.
 */
#include "skin_ui/nodes/text_node.h"

#include "skin_ui/skin/properties.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::u16string_view ellipsis_text = u"\u2026";

// The code is the keyword's position, so the arrays below must keep the order of the align_
// constants. The match is exact: "RIGHT" gives 2, "right" gives the fallback.
template <std::size_t N>
int code_of(const std::array<std::u16string_view, N>& keywords, std::u16string_view keyword,
            int fallback) {
    const auto it = std::find(keywords.begin(), keywords.end(), keyword);
    return it != keywords.end() ? static_cast<int>(it - keywords.begin()) : fallback;
}

} // namespace

int horizontal_alignment_code(std::u16string_view keyword, int fallback) {
    static constexpr std::array<std::u16string_view, 4> keywords = {u"LEFT", u"CENTER", u"RIGHT",
                                                                    u"JUSTIFY"};
    return code_of(keywords, keyword, fallback);
}

int vertical_alignment_code(std::u16string_view keyword, int fallback) {
    static constexpr std::array<std::u16string_view, 3> keywords = {u"TOP", u"VCENTER", u"BOTTOM"};
    return code_of(keywords, keyword, fallback);
}

TextNode::TextNode() {
    ++live_;
}

TextNode::~TextNode() {
    --live_;
}

void TextNode::set_text(std::u16string_view name, std::u16string_view text) {
    if (name == id()) {
        // Goes through the virtual one-argument overload, so a derived class that overrides it
        // sees this change too.
        set_text(text);
    }
    Node::set_text(name, text);
}

void TextNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    text_ = properties.translate(properties.get_string(element, u"text", std::u16string()));
    font_ = properties.get_font(element, u"font", default_node_font());
    grow_ = properties.get_int(element, u"grow", 0) != 0;
    grow_min_ = properties.get_int(element, u"grow_min", 0) != 0;
    wrap_ = properties.get_int(element, u"wrap", 0) != 0;
    ellipsis_ = properties.get_int(element, u"ellipsis", 0) != 0;
    color_ = properties.get_color(element, u"color", Color{0, 0, 0, 255});
    halign_ = horizontal_alignment_code(properties.get_string(element, u"halign", std::u16string()),
                                        align_center);
    valign_ = vertical_alignment_code(properties.get_string(element, u"valign", std::u16string()),
                                      align_vcenter);
    // The fields above were written directly, not through the setters, so one reset here drops the
    // old layout and marks the node.
    reset_layout();
}

void TextNode::set_text(std::u16string_view text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    reset_layout();
}

void TextNode::set_color(Color color) {
    if (color == color_) {
        return;
    }
    // Colour affects no measurement, so the cached layout stays and a redraw is enough.
    color_ = color;
    mark_redraw();
}

void TextNode::set_font(const FontRef& font) {
    // Compares the fonts referred to, so another reference to the same font keeps the layout.
    if (font.get() == font_.get()) {
        return;
    }
    font_ = font;
    reset_layout();
}

void TextNode::reset_layout() {
    // -1 stands for not measured, because 0 can be a real result.
    text_width_ = -1;
    line_height_ = -1;
    lines_.clear();
    extents_.clear();
    extents_measured_ = false;
    wrapped_width_ = -1;
    // Only a growing node's size depends on its text; otherwise the new text just has to be
    // painted.
    if (grow_) {
        mark_sizes_stale();
    } else {
        mark_redraw();
    }
}

const std::vector<TextSpan>& TextNode::lines() {
    lay_out();
    return lines_;
}

void TextNode::lay_out() {
    // A wrapped text follows its node's width: the lines are made again from the stored extents
    // when the width changed since they were wrapped, so a turned screen rewraps.
    const bool width_changed = wrap_ && wrapped_width_ != width();
    if (!lines_.empty() && (text_width_ != -1 || line_height_ != -1) && !width_changed) {
        return;
    }
    // Has its own flag because measure_width may have set the width and line height without
    // filling the extents, which word_wrap needs.
    if (!extents_measured_) {
        const Point extent = font_.text_extent(text_, -1, &extents_);
        text_width_ = extent.x;
        line_height_ = extent.y;
        extents_measured_ = true;
    }
    if (wrap_) {
        lines_ = word_wrap(text_, width(), extents_, 0);
        wrapped_width_ = width();
    } else {
        // One span even for an empty text, so a growing node without text still gets the height of
        // one line.
        lines_.assign(1, TextSpan{0, static_cast<int>(text_.size())});
    }
}

void TextNode::measure_width(SizePair& pair) {
    Node::measure_width(pair);
    if (!grow_) {
        return;
    }
    // Asks for the total only and leaves the extents to lay_out. The result is the width on one
    // line, even for a wrapped text.
    if (text_width_ == -1 && line_height_ == -1) {
        const Point extent = font_.text_extent(text_, -1, nullptr);
        text_width_ = extent.x;
        line_height_ = extent.y;
    }
    pair.preferred = std::max(pair.preferred, text_width_);
    if (grow_min_) {
        pair.minimum = std::max(pair.minimum, text_width_);
    }
}

void TextNode::measure_height(SizePair& pair) {
    Node::measure_height(pair);
    if (!grow_) {
        return;
    }
    lay_out();
    const int lines_height = static_cast<int>(lines_.size()) * line_height_;
    pair.preferred = std::max(pair.preferred, lines_height);
    if (grow_min_) {
        pair.minimum = std::max(pair.minimum, lines_height);
    }
}

void TextNode::draw(const SurfaceView& target, Point offset) {
    if (text_.empty()) {
        return;
    }
    lay_out();
    const int node_width = width();
    const int node_height = height();
    const int bottom = offset.y + node_height;
    const int lines_height = static_cast<int>(lines_.size()) * line_height_;
    int y = offset.y;
    if (valign_ == align_vcenter) {
        y += (node_height - lines_height) / 2;
    } else if (valign_ == align_bottom) {
        y += node_height - lines_height;
    }
    bool cut = false;
    for (const TextSpan& line : lines_) {
        if (y >= bottom) {
            break;
        }
        // A line that would cross the bottom is left out for the ellipsis. With height 50, top
        // alignment and lines of 20, the third would span 40 to 60, so drawing stops after two.
        // Without wrapping or ellipsis, such a line is still drawn.
        if (wrap_ && ellipsis_ && y + line_height_ > bottom) {
            cut = true;
            break;
        }
        const std::u16string_view part = std::u16string_view(text_).substr(
            static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.length));
        // y already carries the vertical alignment, so each line is drawn at the top of a box one
        // line high.
        font_.draw_text(target, color_.red, color_.green, color_.blue, part, {offset.x, y},
                        {node_width, line_height_}, halign_, align_top, ellipsis_);
        y += line_height_;
    }
    // The ellipsis sits on the node's bottom edge, over what the last whole line left there.
    if (cut) {
        font_.draw_text(target, color_.red, color_.green, color_.blue, ellipsis_text, offset,
                        {node_width, node_height}, halign_, align_bottom, false);
    }
}
