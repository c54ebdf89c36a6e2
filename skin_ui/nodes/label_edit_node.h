// An edit field with a hint ("label_edit" in a skin): the child "#edit" is typed into, the text
// child "#text" shows the translated hint while the edit is empty, and the optional button child
// "clear" is shown while it is not and empties it when clicked. The owner hears of every change
// of the edit's text after this node has handled it.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/edit_listener.h"
#include "skin_ui/node/node.h"

class ButtonNode;
class EditNode;
class TextNode;

class LabelEditNode : public Node, public EditListener, public ButtonListener {
public:
    // The base load, then the children: "#edit" and "#text" are required (zendro::NodeNotFound
    // with this node's id and the child's name), the button "clear" is optional.
    void load(Properties& properties, const SkinElement& element) override;

    bool on_text_changed(EditNode& node) override;
    // A click of the clear button empties the edit; other buttons are ignored.
    bool on_click(Node& button, const ButtonClick& click) override;

    EditNode* edit() const { return edit_; }
    TextNode* hint() const { return hint_; }
    ButtonNode* clear() const { return clear_; }
    EditListener* listener() const { return listener_; }
    // Not owned; told after this node's own handling.
    void set_listener(EditListener* listener) { listener_ = listener; }

private:
    // The hint exactly while the edit is empty, the clear button exactly while it is not.
    void show_hint_or_clear();

    EditNode* edit_ = nullptr;
    TextNode* hint_ = nullptr;
    ButtonNode* clear_ = nullptr;
    EditListener* listener_ = nullptr;
};
