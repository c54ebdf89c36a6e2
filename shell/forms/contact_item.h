// One row of the contact picker: the contact's photo in the skin's frame, its name and a check
// mark shown while the row is ticked.
#pragma once

#include "skin_ui/node/list_item.h"
#include "skin_ui/picture/picture.h"

class FormContactsList;
class ImageNode;
class Properties;
class TextNode;
struct AppletInfo;

class ContactItem : public ListItem {
public:
    // Loads the "ContactItem" template and shows the record's contact; throws the skin's errors
    // when the template or one of its nodes is missing.
    ContactItem(Properties& properties, const AppletInfo& record, FormContactsList& form);

    // The check mark follows the row's flag in the form.
    void fill(VListNode& list, bool first_time) override;

private:
    Node* checked_ = nullptr;
    ImageNode* image_ = nullptr;
    TextNode* name_ = nullptr;
    FormContactsList& form_;
    Picture default_picture_;
};
