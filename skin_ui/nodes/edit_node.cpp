#include "skin_ui/nodes/edit_node.h"

#include "skin_ui/app/application.h"
#include "skin_ui/skin/properties.h"

EditNode::~EditNode() {
    if (has_focus()) {
        Application::instance()->set_focused_edit(nullptr);
    }
}

void EditNode::load(Properties& properties, const SkinElement& element) {
    TextNode::load(properties, element);
    background_color_ = properties.get_color(element, u"background_color", Color{0, 0, 0, 255});
}

bool EditNode::has_focus() const {
    const Application* application = Application::instance();
    return application && application->focused_edit() == static_cast<const EditField*>(this);
}

HFONT EditNode::field_font() const {
    return font().get() ? font()->font() : nullptr;
}

void EditNode::refresh_control() {
    Application::instance()->set_focused_edit(this);
}

void EditNode::tell_listener() {
    if (edit_listener_) {
        edit_listener_->on_text_changed(*this);
    }
}

bool EditNode::pointer_button(const PointerEvent& event) {
    if (event.pressed && !has_focus() && Application::instance()) {
        refresh_control();
    }
    return TextNode::pointer_button(event);
}

void EditNode::on_visibility_changed(bool visible) {
    TextNode::on_visibility_changed(visible);
    if (!visible && has_focus()) {
        Application::instance()->set_focused_edit(nullptr);
    }
}

void EditNode::layout_vertical() {
    TextNode::layout_vertical();
    if (has_focus()) {
        refresh_control();
    }
}

void EditNode::set_text(std::u16string_view text) {
    if (text == this->text()) {
        return;
    }
    TextNode::set_text(text);
    if (has_focus()) {
        refresh_control();
    }
    tell_listener();
}

bool EditNode::char_input(char16_t character) {
    if (character != u'\0' && has_focus()) {
        mark_sizes_stale();
        tell_listener();
    }
    return true;
}
