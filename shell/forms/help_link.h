// The help the menu's "Help" command opens: the file of the program folder that the language
// names under "Help_link", started with the shell's "open" verb. The language file is the user's
// to replace, so its text may name a file of the program folder only.
#pragma once

#include <optional>
#include <string>

class LanguageTable;

// "%app_path%/" and the link, or nothing when the link is empty, rooted ("\x", "C:x"), holds a
// path macro or a ':', or climbs out of the program folder with "..".
std::optional<std::u16string> help_file_path(const std::u16string& link);

// Opens the help file of the language; false when its link is refused or the start failed.
bool open_help(const LanguageTable& language);
