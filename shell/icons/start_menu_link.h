// Which shortcut paths an icon may start or read. An icon's record can come from the page file,
// which anyone who can write the program folder can edit; an icon therefore opens only a shortcut
// of the Start menu: one the model has listed, or a ".lnk" file inside the Start menu folder (or
// one of its sub-folders) as the model's scan reads it. Paths with "." or ".." steps are refused
// whatever they would resolve to.
#pragma once

#include <string>

bool is_start_menu_link(const std::u16string& path);
