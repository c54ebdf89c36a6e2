// Measuring and placing nodes, one axis at a time.
#include "skin_ui/node/node.h"

#include "skin_ui/node/node_listener.h"

#include <algorithm>

namespace {

struct AxisPlace {
    int offset;
    int size;
};

AxisPlace place_on_axis(Anchor anchor, AnchorBorders borders, int preferred, int parent) {
    const int size = anchor_size(anchor, borders, preferred, parent);
    return {anchor_position(anchor, borders, size, parent), size};
}

struct AxisOf {
    Anchor anchor;
    AnchorBorders borders;
    SizePair wanted;
};

// The pair raised by the design size and by what every child asks of its parent on the axis.
void measure_axis(SizePair& pair, int design, const auto& children, auto axis_of) {
    pair.preferred = std::max(pair.preferred, design);
    pair.minimum = std::max(pair.minimum, design);
    for (const auto& child : children) {
        const auto [anchor, borders, wanted] = axis_of(*child);
        const int required = required_parent_size(anchor, borders, wanted.preferred);
        pair.preferred = std::max(pair.preferred, required);
        pair.minimum = std::max(pair.minimum, required + wanted.minimum - wanted.preferred);
    }
}

} // namespace

SizePair Node::preferred_width() {
    if (width_pair_.stale()) {
        width_pair_ = SizePair{0, 0};
        measure_width(width_pair_);
    }
    return width_pair_;
}

SizePair Node::preferred_height() {
    if (height_pair_.stale()) {
        height_pair_ = SizePair{0, 0};
        measure_height(height_pair_);
    }
    return height_pair_;
}

void Node::measure_width(SizePair& pair) {
    measure_axis(pair, design_size_.x, children_, [](Node& child) {
        return AxisOf{
            child.anchor_x_, {child.border_min_.x, child.border_max_.x}, child.preferred_width()};
    });
}

void Node::measure_height(SizePair& pair) {
    measure_axis(pair, design_size_.y, children_, [](Node& child) {
        return AxisOf{
            child.anchor_y_, {child.border_min_.y, child.border_max_.y}, child.preferred_height()};
    });
}

void Node::set_horizontal(int x, int width) {
    if (x == x_ && width == width_ && !layout_dirty_) {
        return;
    }
    x_ = x;
    width_ = width;
    layout_dirty_ = true;
    // A new width may change the height.
    height_pair_ = SizePair{};
    redraw_dirty_ = true;
    if (geometry_listener_ != nullptr) {
        geometry_listener_->on_width_changed(*this, width);
    }
    layout_horizontal();
}

void Node::set_vertical(int y, int height) {
    if (y == y_ && height == height_ && !layout_dirty_) {
        return;
    }
    y_ = y;
    height_ = height;
    layout_dirty_ = false;
    redraw_dirty_ = true;
    if (geometry_listener_ != nullptr) {
        geometry_listener_->on_height_changed(*this, height);
    }
    layout_vertical();
}

void Node::layout_horizontal() {
    for (const auto& child : children_) {
        place_child_horizontal(*child);
    }
}

void Node::layout_vertical() {
    for (const auto& child : children_) {
        place_child_vertical(*child);
    }
}

void Node::place_child_horizontal(Node& child) {
    const AnchorBorders borders{child.border_min_.x, child.border_max_.x};
    const AxisPlace place =
        place_on_axis(child.anchor_x_, borders, child.preferred_width().preferred, width_);
    child.set_horizontal(x_ + place.offset, place.size);
}

void Node::place_child_vertical(Node& child) {
    const AnchorBorders borders{child.border_min_.y, child.border_max_.y};
    const AxisPlace place =
        place_on_axis(child.anchor_y_, borders, child.preferred_height().preferred, height_);
    child.set_vertical(y_ + place.offset, place.size);
}

void Node::set_anchors(Anchor x, Anchor y) {
    if (x != anchor_x_ || y != anchor_y_) {
        anchor_x_ = x;
        anchor_y_ = y;
        mark_sizes_stale();
    }
}

void Node::set_border_min(Point border) {
    if (border != border_min_) {
        border_min_ = border;
        mark_sizes_stale();
    }
}

void Node::set_border_max(Point border) {
    if (border != border_max_) {
        border_max_ = border;
        mark_sizes_stale();
    }
}

void Node::set_design_size(Point size) {
    if (size != design_size_) {
        design_size_ = size;
        mark_sizes_stale();
    }
}
