// One entry row of the contact card: the entry's text, its field's label in the user's language,
// the group's icons, and the "action" button (call, e-mail or browser by the entry's kind) with an
// "sms" button beside it on phone numbers.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/list_item.h"

class ButtonNode;
class FormContact;
class MultiNode;
class Properties;
class TextNode;

class ContactFieldElement : public ListItem, public virtual ButtonListener {
public:
    // Throws the skin's errors when the "ContactFieldElement" template or one of its nodes is
    // missing.
    ContactFieldElement(Properties& properties, FormContact& form);

    void fill(VListNode& list, bool first_time) override;
    bool on_click(Node& button, const ButtonClick& click) override;

private:
    Properties& properties_;
    TextNode* big_ = nullptr;
    TextNode* small_ = nullptr;
    MultiNode* icons_n_ = nullptr;
    MultiNode* icons_p_ = nullptr;
    ButtonNode* sms_ = nullptr;
    ButtonNode* action_ = nullptr;
    FormContact& form_;
};
