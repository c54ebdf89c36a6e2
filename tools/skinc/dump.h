// A binary skin printed back as skin source, read by the program's own reader: what an author
// sees is what the program would load. The text is the canonical form of the source: templates
// by name, then in each element the integers, fonts, points, strings, pictures and colours, each
// sorted by name as the file holds them, then the children; attributes that hold their default
// are left out. Compiling the text gives the same skin file again.
#pragma once

#include <filesystem>
#include <string>

// The source text (UTF-8) of the skin file at a host path. Throws SkinError when the file does
// not load as a skin.
std::string dump_skin(const std::filesystem::path& skin_file);
