// The owner of a popup menu: it gives the entries of a command that opens a list and carries out
// every other command.
#pragma once

#include "skin_ui/menu/menu_entry.h"

#include <string>
#include <vector>

class Menu;

class MenuListener {
public:
    virtual ~MenuListener() = default;

    // Fills entries for a command that opens a list; leaves them empty after carrying out any
    // other command, which closes the menu. May change the caption.
    virtual void on_menu(Menu& owner, const std::u16string& command, std::u16string& caption,
                         std::vector<MenuEntry>& entries) = 0;
};
