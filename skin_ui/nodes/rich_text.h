// A node that flows runs of text and inline child nodes inside its rectangle ("richtext" in a
// skin), broken into lines at its width when wrapping is on, aligned left, centred, right or
// justified, and drawn clipped to its rectangle.
//
// Every word or line of text on screen is an ordinary TextNode child that the layout creates,
// reuses and destroys; the segments only refer to the children, which the tree owns. Children
// stand in segment order: an inline child takes one index, a run as many as it has text nodes.
#pragma once

#include "skin_ui/node/node.h"
#include "skin_ui/skin/color.h"
#include "skin_ui/text/font_ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RichTextSegment {
    enum class Kind : std::int32_t { child = 0, text = 2 };

    Kind kind = Kind::child;
    // The inline child, or the text nodes that show the run, in order.
    std::vector<Node*> nodes;
    std::u16string text;
    FontRef font;
    Color color{0, 0, 0, 255};
    // The run's extent in its font; both 0 while not measured.
    int width = 0;
    int height = 0;
    // The width of the run's text up to and including each unit.
    std::vector<std::int32_t> extents;
};

// One laid-out line: the children [first, end), the tallest of them and the sum of their widths.
struct RichTextRow {
    std::size_t first = 0;
    std::size_t end = 0;
    int height = 0;
    int width = 0;
};

class RichText : public Node {
public:
    RichText() = default;

    // Each child inserted becomes an inline segment at the end of the content, whatever the index.
    void insert_child(std::unique_ptr<Node> child, std::size_t index,
                      const ChildOrigin* origin) override;
    // A child leaving the tree leaves the content too.
    void remove_child(Node* child, std::size_t index) override;
    void on_child_changed() override;
    // With this node's id, the text runs are replaced by the text; the pair goes on to the
    // children in every case.
    void set_text(std::u16string_view name, std::u16string_view text) override;
    // The base load, then "grow", "wrap", "font", "color", "halign", "valign" and a first run of
    // the translated "text" when it is not empty.
    void load(Properties& properties, const SkinElement& element) override;
    void draw(const SurfaceView& target, Point offset) override;
    void layout_horizontal() override;
    void layout_vertical() override;
    void measure_width(SizePair& pair) override;
    void measure_height(SizePair& pair) override;

    // Appends a run of text (without wrapping, line feeds become blanks).
    void add_text(std::u16string_view text, const FontRef& font, Color color);
    // Removes every run and its text nodes; inline children stay.
    void clear_text();

    const std::vector<RichTextSegment>& segments() const { return segments_; }
    const std::vector<RichTextRow>& lines() const { return lines_; }
    int halign() const { return halign_; }
    int valign() const { return valign_; }
    bool wrap() const { return wrap_; }
    bool grow() const { return grow_; }

private:
    // Lays a run out from the current line on: cuts it into spans and words, reconciles its text
    // nodes with them and adds them to the lines. q is the running child index.
    void flow_run(RichTextSegment& run, std::size_t& q);
    // Places the children of every line along x by the alignment.
    void place_lines_horizontally();

    bool grow_ = false;
    bool wrap_ = false;
    FontRef font_;
    Color color_{0, 0, 0, 255};
    int halign_ = 1;
    int valign_ = 1;
    std::vector<RichTextSegment> segments_;
    std::vector<RichTextRow> lines_;
};
