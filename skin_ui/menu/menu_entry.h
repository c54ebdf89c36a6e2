// One entry of a popup menu: the command handed to the menu's listener when it is chosen, the
// row's text, its row style and three flags. The skin and language menus are lists of these too.
#pragma once

#include <string>
#include <utility>

struct MenuEntry {
    MenuEntry(std::u16string command, std::u16string text)
        : command(std::move(command))
        , text(std::move(text)) {}

    std::u16string command;
    // Empty: the row shows the translation of the command.
    std::u16string text;
    // The row's skin template; empty: the menu's own row style. A disabled row uses the style
    // followed by "Disabled".
    std::u16string style;
    bool enabled = true;
    bool separator = false;
    bool checked = false;

    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};
