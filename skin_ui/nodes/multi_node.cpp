#include "skin_ui/nodes/multi_node.h"

#include "platform/number_text.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/skin/properties.h"

#include <limits>

namespace {

// The text read as a number; the fallback when it does not parse.
double delay_text(const std::u16string& text, double fallback) {
    double value = 0.0;
    const char16_t* first = text.data();
    if (parse_double_text(value, first, first + text.size()) == nullptr) {
        return fallback;
    }
    return value;
}

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

} // namespace

MultiNode::MultiNode()
    : child_listener_(*this) {}

void MultiNode::insert_child(std::unique_ptr<Node> child, std::size_t index,
                             const ChildOrigin* origin) {
    // Reloading through a template deletes the children without removing them one by one.
    if (child_count() == 0) {
        states_.clear();
        current_ = 0;
    }
    if (!states_.empty()) {
        child->set_visible(false);
    }
    State state;
    ButtonNode* button = nullptr;
    if (origin != nullptr) {
        state.delay =
            delay_text(origin->properties.get_string(origin->element, u"delay", std::u16string()),
                       default_state_delay);
    }
    // A child added by code has no type name: its class alone tells.
    if (origin == nullptr || origin->type == u"button") {
        button = dynamic_cast<ButtonNode*>(child.get());
    }
    if (button != nullptr) {
        state.button = button;
        button->set_listener(&child_listener_);
        button->set_geometry_listener(&child_listener_);
    }
    states_.insert(states_.begin() + static_cast<std::ptrdiff_t>(index), state);
    Node::insert_child(std::move(child), index, origin);
}

void MultiNode::remove_child(Node* child, std::size_t index) {
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(index));
    current_ = states_.empty() ? 0 : current_ % static_cast<int>(states_.size());
    // The positions are those the children keep after the removal, so that a state stays shown.
    show_current(index);
    Node::remove_child(child, index);
}

void MultiNode::show_current(std::size_t skipped) {
    std::size_t position = 0;
    for (std::size_t i = 0; i < child_count(); ++i) {
        if (i == skipped) {
            continue;
        }
        child(i).set_visible(position == static_cast<std::size_t>(current_));
        ++position;
    }
}

void MultiNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    text_ = properties.translate(properties.get_string(element, u"text", std::u16string()));
    default_delay_ =
        delay_text(properties.get_string(element, u"delay", std::u16string()), default_delay_);
    movie_ = properties.get_int(element, u"movie", 0) != 0;
    // Without a text of its own the multinode leaves its buttons' captions alone.
    if (!text_.empty()) {
        for (const State& state : states_) {
            if (state.button != nullptr) {
                state.button->set_text(text_);
            }
        }
    }
}

void MultiNode::tick(double dt) {
    Node::tick(dt);
    if (!movie_ || !effectively_visible() || states_.empty()) {
        return;
    }
    elapsed_ += dt;
    const double own = states_[static_cast<std::size_t>(current_)].delay;
    const double delay = own == default_state_delay ? default_delay_ : own;
    if (elapsed_ >= delay) {
        elapsed_ -= delay;
        advance_state(false);
    }
}

void MultiNode::set_state(int index, bool by_user) {
    if (index == current_ || index < 0 || index >= state_count()) {
        return;
    }
    current_ = index;
    show_current(none);
    if (listener_ != nullptr) {
        ButtonPress change;
        change.by_user = by_user;
        listener_->on_press(*this, change);
    }
}

void MultiNode::advance_state(bool by_user) {
    if (states_.empty()) {
        return;
    }
    set_state((current_ + 1) % state_count(), by_user);
}

bool MultiNode::ChildListener::on_click(Node& button, const ButtonClick& click) {
    if (owner_.states_.empty()) {
        return false; // a button that has left the multinode
    }
    const State& shown = owner_.states_[static_cast<std::size_t>(owner_.current_)];
    if (shown.button != &button) {
        return false;
    }
    if (owner_.listener_ != nullptr) {
        return owner_.listener_->on_click(owner_, click);
    }
    owner_.advance_state(true);
    return true;
}

bool MultiNode::ChildListener::on_press(Node& /*button*/, const ButtonPress& press) {
    if (owner_.listener_ != nullptr) {
        ButtonDrag drag{press.x, press.y, 0, 0, 0, 0};
        owner_.listener_->on_drag(owner_, drag);
    }
    return false;
}
