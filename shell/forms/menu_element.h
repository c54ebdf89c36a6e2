// One row of a popup menu: the entry at its index drawn with the entry's style. A row may carry
// the buttons "About", "Help", "Minimize" and "Exit", each running the command of its id.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/list_item.h"

class ButtonNode;
class Menu;

class MenuElement : public ListItem, public virtual ButtonListener {
public:
    explicit MenuElement(Menu& menu);

    // Loads the entry's style ("Disabled" appended for a disabled entry); throws
    // zendro::NodeNotFoundInSkin when the skin has no such template.
    void fill(VListNode& list, bool first_time) override;
    // The command may refresh the list or close the menu, deleting this row: nothing of the row
    // is touched after it.
    bool on_click(Node& button, const ButtonClick& click) override;

private:
    Menu& menu_;
    ButtonNode* about_ = nullptr;
    ButtonNode* help_ = nullptr;
    ButtonNode* minimize_ = nullptr;
    ButtonNode* exit_ = nullptr;
};
