// The art of the default skin: every PNG that skins/default/skin.xml names, drawn from code into
// a folder. The places of the pictures inside each file are the rectangles the skin source gives.
#pragma once

#include <filesystem>

namespace skinart {

// Writes the default skin's PNG files into the folder; false when one could not be written.
bool draw_default_skin(const std::filesystem::path& folder);

} // namespace skinart
