// Which skin file and which language file the program uses, at start and when the user picks
// another from the menu.
//
// The choice is kept as base names in the registry values "Skin" and "Language" under
// HKEY_CURRENT_USER\Software\TALO\<key>. Skins are %app_path%/skins/bin/<name>.skin, languages
// %app_path%/<name>.lng. At start the program falls back through fixed candidates so that it
// starts with any usable skin and language in its folder. A name from the registry or a menu
// command that is not a plain file name (a folder part, a drive, a leading '%') is never opened:
// it counts as a skin or language that does not exist.
//
// A true result of a menu operation means the skin or language was replaced: the caller then has
// every SkinObserver bind again (Properties::send_reload_skin).
#pragma once

#include "skin_ui/menu/menu_entry.h"

#include <string>
#include <string_view>
#include <vector>

class Properties;

// The skin named in the registry, else "default", else each skin listed in <base>/skins/bin in
// the listing's order ("splash" left out) until one loads. `base` replaces %app_path% unless
// empty. False when none loads; the registry is never changed.
bool load_startup_skin(Properties& properties, std::u16string_view key, const std::u16string& base);
// The language named in the registry, else the system's language, else "english", else each
// language file in %app_path% until one loads.
bool load_startup_language(Properties& properties, std::u16string_view key);

// More than one skin besides "splash".
bool has_several_skins();
bool has_several_languages();

// "Skin": appends one entry "Skin#<name>" per skin (sorted by path, empty text, the loaded one
// checked) and a "Cancel" entry of the cancel style; answers false. "Skin#<name>": loads that
// skin and keeps its name in the registry; false when it is the loaded one or does not load.
// Any other command: false.
bool open_skin_menu(Properties& properties, std::u16string_view key, std::u16string_view command,
                    std::vector<MenuEntry>& entries, const std::u16string& cancel_style);
// The skin in use and the name the registry holds for it (empty when none), taken before a
// switch, so that the program can go back to it when the new skin cannot build its forms.
struct SkinChoice {
    std::u16string path;
    std::u16string name;
};
SkinChoice current_skin_choice(const Properties& properties, std::u16string_view key);
// Loads that skin again and puts its name back in the registry. False when it no longer loads.
bool return_to_skin(Properties& properties, std::u16string_view key, const SkinChoice& choice);

// The same for "Language" and "Language#<name>"; the entries show the base names.
bool open_language_menu(Properties& properties, std::u16string_view key,
                        std::u16string_view command, std::vector<MenuEntry>& entries,
                        const std::u16string& cancel_style);
