// The whole compilation: a skin source and its art into the skin file and, beside it, one BMP
// per picture file.
#pragma once

#include <filesystem>

// The art of a picture file F is F.png (and its mark image F.mark.png) in the source's folder;
// its BMP is F.bmp in the skin file's folder. Throws SkinError for the first fault in the source,
// its art or the format's limits; nothing is written then.
void compile_skin(const std::filesystem::path& source, const std::filesystem::path& skin_file);
