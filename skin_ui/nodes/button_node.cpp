#include "skin_ui/nodes/button_node.h"

#include "platform/wide_text.h"
#include "skin_ui/skin/properties.h"

namespace {

// The key whose name in the key-name table is exactly the text; None when there is none.
KeyCode key_named(std::u16string_view text) {
    for (const KeyName& entry : key_name_table()) {
        if (entry.name == nullptr) {
            break;
        }
        if (widened(entry.name) == text) {
            return entry.code;
        }
    }
    return KeyCode::None;
}

Node* find_state_child(const Node& button, std::u16string_view name) {
    Node* child = button.find_child(name);
    if (child != nullptr) {
        child->set_geometry_listener(nullptr);
    }
    return child;
}

} // namespace

void ButtonNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    normal_child_ = find_state_child(*this, u"#normal");
    pressed_child_ = find_state_child(*this, u"#pressed");
    disabled_child_ = find_state_child(*this, u"#disabled");
    const std::u16string& key = properties.get_string(element, u"bind_key", std::u16string());
    if (!key.empty()) {
        bind_key_ = key_named(key);
    }
    set_text(properties.translate(properties.get_string(element, u"text", std::u16string())));
    update_state();
}

void ButtonNode::set_text(std::u16string_view caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    Node::set_text(u"#text", caption_);
}

void ButtonNode::update_state() {
    Node* target = normal_child_;
    if (!effectively_enabled()) {
        target = disabled_child_;
    } else if (pressed()) {
        target = pressed_child_;
    }
    if (target == nullptr) {
        target = normal_child_;
    }
    for (Node* child : {normal_child_, pressed_child_, disabled_child_}) {
        if (child != nullptr) {
            child->set_visible(child == target);
        }
    }
}

void ButtonNode::on_enabled_changed(bool enabled) {
    Node::on_enabled_changed(enabled);
    update_state();
}

void ButtonNode::on_visibility_changed(bool visible) {
    Node::on_visibility_changed(visible);
    if (!visible && pointer_pressed_) {
        PointerEvent lost;
        lost.no_position = true;
        pointer_button(lost);
    }
}

bool ButtonNode::pointer_button(const PointerEvent& event) {
    const bool was = pressed();
    pointer_pressed_ = event.pressed;
    last_x_ = event.x;
    last_y_ = event.y;
    if (pointer_pressed_ && listener_ != nullptr) {
        ButtonDrag start{event.x, event.y, 0, 0, 0, 0};
        listener_->on_drag(*this, start);
    }
    change_state(was, event.no_position, {event.x, event.y});
    return true;
}

void ButtonNode::pointer_move(const PointerEvent& event) {
    if (!pointer_pressed_) {
        return;
    }
    ButtonDrag drag{event.x, event.y, event.x - last_x_, event.y - last_y_, 0, 0};
    if (listener_ != nullptr) {
        listener_->on_drag(*this, drag);
    }
    last_x_ = event.x - drag.rest_x;
    last_y_ = event.y - drag.rest_y;
}

bool ButtonNode::key(const KeyEvent& event) {
    if (bind_key_ == KeyCode::None || event.code != bind_key_) {
        return false;
    }
    const bool was = pressed();
    key_pressed_ = event.down;
    const Point centre{static_cast<int>(x() + width() * 0.5),
                       static_cast<int>(y() + height() * 0.5)};
    change_state(was, false, centre);
    return true;
}

void ButtonNode::change_state(bool was, bool cancelled, Point point) {
    if (!effectively_enabled()) {
        cancelled = true;
    }
    const bool now = pressed();
    if (was != now) {
        if (listener_ != nullptr) {
            listener_->on_press(*this, ButtonPress{point.x, point.y, cancelled});
        }
        update_state();
    }
    if (was && !now && !cancelled && contains(point) && listener_ != nullptr) {
        listener_->on_click(*this, ButtonClick{point.x, point.y, true});
    }
}
