// One thing the user can put on an icon page: a built-in applet, a shortcut of the Start menu, a
// control-panel item or a contact. A value, copied freely.
#pragma once

#include "model/contact.h"

#include <string>

struct AppletInfo {
    // The icon type it becomes: "link", "camera", "ie", "phone", "sms", "email", "setting",
    // "profile" or "contact".
    std::u16string type;
    // Control-panel items: lower-cased file name, comma, applet index ("cplmain.cpl,3"). Not empty
    // marks an item that was found.
    std::u16string cpl_key;
    // Shortcuts: the full path of the .lnk file.
    std::u16string link_path;
    // The shown name.
    std::u16string name;
    // Shortcuts: the program started, lower-cased.
    std::u16string target;
    // Contacts: the contact itself.
    Contact contact;
    // Contacts: the name shown.
    std::u16string display_name;
};
