// Where a font's outlines come from: a face name resolves through fontconfig to a font file, and
// DejaVu Sans stands in when nothing matches. The setting CE_FONT_FILE (environment, read at every
// lookup) pins every face to one font file, so that tests measure and draw with known outlines.
#pragma once

#include <string>
#include <string_view>

namespace ce {

struct FontFile {
    std::string path;
    // The face within a collection file.
    int index = 0;
    // Chosen by CE_FONT_FILE: no other file may stand in for it.
    bool pinned = false;
};

// The file that serves the face name with that weight and slant; the pinned file when
// CE_FONT_FILE is set and not empty. Fontconfig ranks the named family first and DejaVu Sans
// second; when it finds nothing at all the DejaVu Sans file of fonts-dejavu-core is taken.
FontFile find_font_file(std::u16string_view face, bool bold, bool italic);

// The DejaVu Sans file that serves when nothing else can be opened.
FontFile fallback_font_file();

} // namespace ce
