// The binary skin file of a skin source, laid out as the program's reader expects it: the header,
// every name once (first the property names, which must begin within the first 64 KiB, the
// longest of them last; then the template names), a balanced search tree of the templates with
// each node followed by its element record and that record's descendants, and the text pool last
// (picture file names, font descriptions, strings). Tables are sorted by name as UTF-16 units;
// texts, fonts and picture files are pooled once each, numbered in the order the file's tables
// first use them.
#pragma once

#include "tools/skinc/skin_source.h"

#include <string>
#include <vector>

struct CompiledSkin {
    std::vector<unsigned char> bytes;
    // The picture files in pool order, each with the first property that uses it.
    std::vector<const PictureProperty*> pictures;
};

// Throws SkinError for a source that breaks the format: a template or property named twice, more
// than 256 picture files or 65536 strings, a property name beyond the first 64 KiB, an element
// record over 65535 bytes, a file over 2 GiB. The source reader has bounded the nesting.
CompiledSkin write_skin(const SkinSource& source);
