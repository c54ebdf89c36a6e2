// Pointer and key input through the tree.
#include "skin_ui/node/node.h"

bool Node::contains(Point point) const {
    return x_ <= point.x && point.x < x_ + width_ && y_ <= point.y && point.y < y_ + height_;
}

void Node::pointer_move(const PointerEvent& event) {
    if (capture_ != nullptr) {
        capture_->pointer_move(event);
    }
}

bool Node::pointer_button(const PointerEvent& event) {
    if (Node* holder = capture_) {
        if (!event.pressed || event.no_position) {
            capture_ = nullptr;
        }
        holder->pointer_button(event);
        return true;
    }
    const Point point{event.x, event.y};
    // By index: a child's handler may change the list.
    for (std::size_t i = children_.size(); i-- > 0;) {
        if (i >= children_.size()) {
            continue;
        }
        Node& child = *children_[i];
        if (child.contains(point) && child.effectively_visible() && child.effectively_enabled() &&
            child.pointer_button(event)) {
            if (event.pressed) {
                capture_ = &child;
            }
            return true;
        }
    }
    return false;
}

bool Node::key(const KeyEvent& event) {
    for (const auto& child : children_) {
        if (child->visible_ && child->key(event)) {
            return true;
        }
    }
    return false;
}

bool Node::char_input(char16_t /*character*/) {
    return false;
}
