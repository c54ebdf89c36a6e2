// A skin as its author writes it: the named templates, each an element with typed properties and
// child elements. Texts, fonts and picture files are written where they are used; the writer
// gathers them into the file's pools.
//
// The text form (XML, see README.md):
//   <skin>
//     <template name="FormMain">
//       <int name="cache" value="1"/>
//       <font name="font" value="12 1 0 0 Tahoma"/>
//       <point name="design_size" value="240 320"/>
//       <string name="type" value="node"/>
//       <picture name="image" file="default_button" rect="0 0 40 20" stretch="4 4 36 16" flag="1"/>
//       <color name="outside_color" value="#102030"/>
//       <element> ...properties and elements of a child... </element>
//     </template>
//   </skin>
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A fault in a skin source, its art or the format's limits; the text names the file, line and
// element.
class SkinError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a part of the source stands, for messages: the line, the element path
// (template "FormMain" > element 2), and for a property its kind and name (int "cache"). An
// element's path is kept once and shared by its properties.
struct SourcePlace {
    int line = 0;
    std::shared_ptr<const std::string> element;
    std::string property;
};

struct IntProperty {
    std::u16string name;
    std::int32_t value = 0;
    SourcePlace place;
};

struct FontProperty {
    std::u16string name;
    std::u16string description; // the skin's text form: size, bold, italic, underline, face
    SourcePlace place;
};

struct PointProperty {
    std::u16string name;
    std::int16_t x = 0;
    std::int16_t y = 0;
    SourcePlace place;
};

struct StringProperty {
    std::u16string name;
    std::u16string text;
    SourcePlace place;
};

struct PictureProperty {
    std::u16string name;
    // The picture file's name without extension: art <file>.png beside the source, <file>.bmp
    // beside the skin file.
    std::u16string file;
    // Corners in bitmap pixels, ends exclusive: source start, source end; stretch start, end.
    std::uint16_t rect[4] = {};
    std::uint16_t stretch[4] = {};
    std::uint8_t flag = 0;
    SourcePlace place;
};

struct ColorProperty {
    std::u16string name;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    SourcePlace place;
};

struct SourceElement {
    std::vector<IntProperty> integers;
    std::vector<FontProperty> fonts;
    std::vector<PointProperty> points;
    std::vector<StringProperty> strings;
    std::vector<PictureProperty> pictures;
    std::vector<ColorProperty> colors;
    std::vector<SourceElement> children;
    SourcePlace place;
};

struct SourceTemplate {
    std::u16string name;
    SourceElement element;
};

struct SkinSource {
    // The file the source came from, for messages.
    std::string path;
    // In the order written.
    std::vector<SourceTemplate> templates;
};

// The largest source file read: far beyond any skin (65,536 strings fit), and small enough that
// what is built from it stays within a few hundred MB, even for a source of empty elements, which
// costs the most per byte.
inline constexpr std::size_t max_source_bytes = 4 * 1024 * 1024;

// Reads and checks a skin source file; throws SkinError naming the place of the first fault, and
// for a source that is not a regular file, is larger than max_source_bytes or nests elements
// deeper than the format's limit (found while reading, so no depth costs more than the limit).
SkinSource read_skin_source(const std::string& path);

// "path:line: element: message", the form of every error about a place in the source.
std::string place_message(const std::string& path, const SourcePlace& place,
                          const std::string& message);

// The text in double quotes, as UTF-8, for messages.
std::string quoted_text(const std::u16string& text);
