/*
 * Draws one menu entry and turns clicks on the row's own buttons into commands for the menu.
 * fill() can run again on the same row, so it loads the template and binds the buttons each time.
 */
#include "shell/forms/menu_element.h"

#include "shell/forms/menu.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/skin/properties.h"

#include <string>

MenuElement::MenuElement(Menu& menu)
    : menu_(menu) {}

void MenuElement::fill(VListNode& /*list*/, bool /*first_time*/) {
    const MenuEntry& entry = menu_.entries().at(static_cast<std::size_t>(index));
    // An entry styled "MenuElementRing" that is disabled loads "MenuElementRingDisabled"; without
    // a style of its own it starts from the menu's row style.
    std::u16string style = entry.style.empty() ? menu_.row_style() : entry.style;
    if (!entry.enabled) {
        style += u"Disabled";
    }
    require_template(*this, menu_.store(), style);
    if (entry.command != u"Magic4Buttons") {
        const std::u16string text =
            entry.text.empty() ? menu_.store().translate(entry.command) : entry.text;
        set_text(u"#text", text);
    }
    if (Node* separator = find_child(u"separator")) {
        separator->set_geometry_listener(nullptr);
        separator->set_visible(entry.separator);
    }
    if (Node* checked = find_child(u"checked")) {
        checked->set_geometry_listener(nullptr);
        checked->set_visible(entry.checked);
    }
    // Cleared first, so no pointer from the template of an earlier fill is left behind.
    about_ = help_ = minimize_ = exit_ = nullptr;
    bind_button(about_, *this, u"About", this);
    bind_button(help_, *this, u"Help", this);
    bind_button(minimize_, *this, u"Minimize", this);
    bind_button(exit_, *this, u"Exit", this);
}

bool MenuElement::on_click(Node& button, const ButtonClick& /*click*/) {
    std::u16string command = button.id();
    std::u16string caption;
    if (const auto* captioned = dynamic_cast<const ButtonNode*>(&button)) {
        caption = captioned->caption();
    }
    // The menu is held in a local because open() may delete this row.
    Menu& menu = menu_;
    menu.open(std::move(command), std::move(caption), false);
    return true;
}
