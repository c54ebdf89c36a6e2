// A pressable area of the skin. It shows one of its state children ("#normal", "#pressed",
// "#disabled"), turns pen input and its bound key into press, drag and click calls to its
// listener, and hands its caption to the "#text" nodes below it.
//
// The button is pressed while the pen or its key holds it. Once pressed by the pen it stays
// pressed wherever the pen goes; only the release decides, and it clicks when it lands inside an
// enabled button with a known position.
#pragma once

#include "skin_ui/app/key_code.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/node.h"

#include <string>
#include <string_view>

class ButtonNode : public Node {
public:
    ButtonNode() = default;

    void load(Properties& properties, const SkinElement& element) override;
    void on_enabled_changed(bool enabled) override;
    // Hidden while the pen holds it, the button has lost the pen: the press ends cancelled.
    void on_visibility_changed(bool visible) override;
    void pointer_move(const PointerEvent& event) override;
    // Always taken.
    bool pointer_button(const PointerEvent& event) override;
    // Taken when the event is for the bound key.
    bool key(const KeyEvent& event) override;

    using Node::set_text;
    // Gives the caption to every "#text" node below; nothing when it is the current one.
    void set_text(std::u16string_view caption);
    // Shows the state child that fits: disabled, else pressed, else normal (the normal one when
    // the fitting one is missing).
    void update_state();

    void set_listener(ButtonListener* listener) { listener_ = listener; }
    ButtonListener* listener() const { return listener_; }
    bool pressed() const { return pointer_pressed_ || key_pressed_; }
    KeyCode bind_key() const { return bind_key_; }
    const std::u16string& caption() const { return caption_; }

private:
    void change_state(bool was, bool cancelled, Point point);

    ButtonListener* listener_ = nullptr;
    Node* normal_child_ = nullptr;
    Node* pressed_child_ = nullptr;
    Node* disabled_child_ = nullptr;
    KeyCode bind_key_ = KeyCode::None;
    std::u16string caption_;
    bool pointer_pressed_ = false;
    bool key_pressed_ = false;
    // Where the pen was at the last press or move, less what the listener left unused.
    int last_x_ = 0;
    int last_y_ = 0;
};
