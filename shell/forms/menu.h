// The skinned popup menu: a caption over a list of entries that drills down in place. Choosing an
// entry asks the listener for that command's entries; some replace the list, none mean the
// listener carried the command out and the menu closes.
//
// The form is closed until a top-level open pushes it as a popup; it stays on the stack while
// commands return entries and leaves it when one returns none or on Backspace (Esc and Back).
#pragma once

#include "shell/forms/menu_listener.h"
#include "skin_ui/menu/menu_entry.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/skin/skin_observer.h"

#include <memory>
#include <string>
#include <vector>

class Properties;
class TextNode;
class VListNode;
struct KeyEvent;

class Menu : public SkinObserver, public Element, public ListProvider {
public:
    // Loads the template; throws zendro::NodeNotFound when it lacks "panel" or "vlist".
    Menu(Properties& store, MenuListener* listener, std::u16string template_name,
         std::u16string row_style);

    void load(Properties& store);

    // Asks the listener for the command's entries (the caption defaults to the command's
    // translation) and shows them: a top-level open pushes the menu, a deeper one replaces the
    // list where the menu stands, and no entries close it. Opening again the commands already
    // shown, below the top level, only fills their rows again.
    //
    // Taken by value: the command and caption may come from a row that this call deletes.
    void open(std::u16string command, std::u16string caption, bool top_level);

    void on_item_click(VListNode& list, int index) override;
    std::unique_ptr<ListItem> create_item(VListNode& list, int index) override;
    // Backspace down closes the menu; other keys go to the nodes.
    bool on_key(const KeyEvent& event);

    Properties& store() const { return observed(); }
    const std::u16string& row_style() const { return row_style_; }
    const std::vector<MenuEntry>& entries() const { return entries_; }
    Node* panel() const { return panel_; }
    VListNode* list() const { return list_; }
    TextNode* caption() const { return caption_; }

private:
    void reload_skin(Properties& store) override { load(store); }
    bool key(const KeyEvent& event) override { return on_key(event); }

    std::u16string template_name_;
    std::u16string row_style_;
    VListNode* list_ = nullptr;
    Node* panel_ = nullptr;
    TextNode* caption_ = nullptr;
    MenuListener* listener_;
    std::vector<MenuEntry> entries_;
};
