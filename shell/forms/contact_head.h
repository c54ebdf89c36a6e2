// The contact card's first row: first name, last name, company and the photo in the skin's frame
// (the frame alone for a contact without a photo).
#pragma once

#include "skin_ui/node/list_item.h"
#include "skin_ui/picture/picture.h"

class FormContact;
class ImageNode;
class Properties;
class TextNode;

class ContactHead : public ListItem {
public:
    // Throws the skin's errors when the "ContactHead" template or one of its nodes is missing.
    ContactHead(Properties& properties, FormContact& form);

    void fill(VListNode& list, bool first_time) override;

private:
    TextNode* first_name_ = nullptr;
    TextNode* last_name_ = nullptr;
    TextNode* company_ = nullptr;
    ImageNode* photo_ = nullptr;
    Picture default_photo_;
    FormContact& form_;
};
