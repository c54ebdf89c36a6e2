#include "skin_ui/nodes/progress_node.h"

namespace {

struct LineSpan {
    int offset;
    int size;
};

// The line's place on one axis of a node of the given size at the level. A share below one
// pixel shows as nothing.
LineSpan line_span(Anchor anchor, AnchorBorders borders, int own, double level) {
    const int required = required_parent_size(anchor, borders, 0);
    const int share = static_cast<int>((own - required) * level);
    const int wanted = share < 1 ? 0 : share;
    const int size = anchor_size(anchor, borders, wanted, own);
    return {anchor_position(anchor, borders, size, own), size};
}

} // namespace

void ProgressNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    line_ = find_child(u"#line");
    if (line_ != nullptr) {
        line_->set_geometry_listener(nullptr);
    }
}

void ProgressNode::set_level(double level) {
    level = clamp(level, 0.0, 1.0);
    if (level == level_) {
        return;
    }
    level_ = level;
    mark_sizes_stale();
}

void ProgressNode::layout_horizontal() {
    for (std::size_t i = 0; i < child_count(); ++i) {
        Node& node = child(i);
        if (&node != line_) {
            place_child_horizontal(node);
            continue;
        }
        const LineSpan span =
            line_span(node.anchor_x(), {node.border_min().x, node.border_max().x}, width(), level_);
        node.set_horizontal(x() + span.offset, span.size);
    }
}

void ProgressNode::layout_vertical() {
    for (std::size_t i = 0; i < child_count(); ++i) {
        Node& node = child(i);
        if (&node != line_) {
            place_child_vertical(node);
            continue;
        }
        const LineSpan span = line_span(node.anchor_y(), {node.border_min().y, node.border_max().y},
                                        height(), level_);
        node.set_vertical(y() + span.offset, span.size);
    }
}
