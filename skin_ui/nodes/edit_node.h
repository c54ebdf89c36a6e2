// A text node that is typed into ("edit" in a skin). While it has the focus the window lays the
// device's native edit control over its rectangle (drawing windowed meanwhile) and the node takes
// the control's text back at every change; a node with "wrap" gets a multi-line control. The
// node gains the focus when pressed, keeps it through re-layouts (each moves the control) and
// loses it when it becomes invisible, is destroyed or another edit node takes it.
#pragma once

#include "skin_ui/app/edit_field.h"
#include "skin_ui/node/edit_listener.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/color.h"

class EditNode : public TextNode, public EditField {
public:
    EditNode() = default;
    // Takes the native control away when the node has it.
    ~EditNode() override;

    // The text node's load, then "background_color" (black by default).
    void load(Properties& properties, const SkinElement& element) override;
    void on_visibility_changed(bool visible) override;
    void layout_vertical() override;
    // A press takes the focus; then the children's handling.
    bool pointer_button(const PointerEvent& event) override;
    bool char_input(char16_t character) override;
    using TextNode::set_text;
    // Nothing when unchanged; else the text node's set_text, the control follows when the node
    // has the focus, and the listener is told.
    void set_text(std::u16string_view text) override;

    // Whether the node holds the native edit control.
    bool has_focus() const;
    EditListener* edit_listener() const { return edit_listener_; }
    // Not owned.
    void set_edit_listener(EditListener* listener) { edit_listener_ = listener; }
    Color background_color() const { return background_color_; }

    int field_x() const override { return x(); }
    int field_y() const override { return y(); }
    int field_width() const override { return width(); }
    int field_height() const override { return height(); }
    const std::u16string& field_text() const override { return text(); }
    Color field_text_color() const override { return color(); }
    Color field_background_color() const override { return background_color_; }
    bool field_multi_line() const override { return wrap(); }
    HFONT field_font() const override;
    void set_field_text(std::u16string_view text) override { set_text(text); }

private:
    // Moves the native control to this node again (its rectangle and text).
    void refresh_control();
    void tell_listener();

    EditListener* edit_listener_ = nullptr;
    Color background_color_{0, 0, 0, 255};
};
