// A skin being read from its file. Properties::load_skin reads a skin into one of these and takes
// it over only when it loaded, so the skin in use is never left half replaced.
#pragma once

#include "skin_ui/skin/properties.h"

class PropertiesImpl : public Properties {
public:
    // Reads the skin file (the path may begin with a path macro) for the screen. When it did not
    // load, nothing of it is kept (header_ is null): the file was missing, shorter than its header,
    // of another kind or malformed (skin_file::check), or one of its pictures was empty.
    //
    // Pictures are the files <name>.bmp in the skin's folder, each file loaded once however many
    // names (in any case, with either separator) it has. Only the first 256 names are loaded:
    // entries index pictures with one byte, so no entry reaches the others, which are not kept. A
    // name that would leave the folder (a ".." part, a leading separator or a path macro) is not
    // opened: that picture is the shared default one, as for a missing file. Equal font
    // descriptions share one font.
    PropertiesImpl(const std::u16string& path, const ScreenInfo& screen);
};
