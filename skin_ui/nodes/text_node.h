// A node that shows a text in one font and colour ("text" in a skin): on one line, or word-wrapped
// into lines at the node's width, aligned in the node and optionally cut with an ellipsis.
//
// The layout (line spans, the text's width and the line height) is made lazily and cached until
// the text, the font or, for wrapped text, the node's width changes.
#pragma once

#include "platform/word_wrap.h"
#include "skin_ui/node/node.h"
#include "skin_ui/skin/color.h"
#include "skin_ui/text/font_ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextNode : public Node {
public:
    // Horizontal codes 0 left, 1 centre, 2 right, 3 justify (drawn as left); vertical codes 0 top,
    // 1 centre, 2 bottom.
    static constexpr int align_left = 0;
    static constexpr int align_center = 1;
    static constexpr int align_right = 2;
    static constexpr int align_justify = 3;
    static constexpr int align_top = 0;
    static constexpr int align_vcenter = 1;
    static constexpr int align_bottom = 2;

    TextNode();
    ~TextNode() override;

    // Takes the text when the name is this node's id; then passes the pair on to the children.
    void set_text(std::u16string_view name, std::u16string_view text) override;
    // The base load, then "text" (translated), "font", "grow", "grow_min", "wrap", "ellipsis",
    // "color", "halign" and "valign".
    void load(Properties& properties, const SkinElement& element) override;
    void draw(const SurfaceView& target, Point offset) override;
    // With grow, the preferred width (and with grow_min the minimum) is raised to the text's width
    // on one line, the height to its lines.
    void measure_width(SizePair& pair) override;
    void measure_height(SizePair& pair) override;

    // Each does nothing when the value is unchanged.
    virtual void set_text(std::u16string_view text);
    virtual void set_color(Color color);
    virtual void set_font(const FontRef& font);

    const std::u16string& text() const { return text_; }
    Color color() const { return color_; }
    const FontRef& font() const { return font_; }
    int halign() const { return halign_; }
    int valign() const { return valign_; }
    bool grow() const { return grow_; }
    bool grow_min() const { return grow_min_; }
    bool wrap() const { return wrap_; }
    bool ellipsis() const { return ellipsis_; }
    // The line spans of the current layout, made when due.
    const std::vector<TextSpan>& lines();

    // Text nodes alive in the process.
    static int live_count() { return live_; }

private:
    static inline int live_ = 0;

    // Builds the line spans when the cache is empty or a wrapped text's width changed.
    void lay_out();
    // Drops the cached layout after a change of text or font.
    void reset_layout();

    std::u16string text_;
    std::vector<TextSpan> lines_;
    int text_width_ = -1;
    int line_height_ = -1;
    // The width of the text up to and including each unit, measured with the lines.
    std::vector<std::int32_t> extents_;
    bool extents_measured_ = false;
    // The node's width the lines were wrapped at.
    int wrapped_width_ = -1;
    FontRef font_;
    Color color_{0, 0, 0, 255};
    int halign_ = align_center;
    int valign_ = align_vcenter;
    bool grow_ = false;
    bool grow_min_ = false;
    bool wrap_ = false;
    bool ellipsis_ = false;
};

// The alignment code of a skin keyword; `fallback` for any other text.
int horizontal_alignment_code(std::u16string_view keyword, int fallback);
int vertical_alignment_code(std::u16string_view keyword, int fallback);
