/*
 * Parses a skin's XML text into plain source records and refuses what does not fit the format. The
 * file is read whole under a size bound, parsed by pugixml, and walked from the root through
 * templates into nested elements, where each property is checked and appended to its element.
 * Places with a line and an element path are made on the way and stored with the records, so later
 * stages can report faults against the source too. The first fault throws SkinError and ends the
 * walk, so a returned source has passed all the checks made here.
 */
#include "tools/skinc/skin_source.h"

#include "ce/locale/utf8.h"
#include "skin_ui/skin/skin_file.h"
#include "skin_ui/text/font_description.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

namespace {

// Reads the nodes of one document, knowing the file's text for line numbers.
class SourceReader {
public:
    // Notes the newline offsets in ascending order, which the binary search in line_of depends on.
    SourceReader(std::string path, std::string text)
        : path_(std::move(path))
        , text_(std::move(text)) {
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                line_ends_.push_back(static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    SkinSource read();

private:
    int line_of(std::ptrdiff_t offset) const {
        return 1 + static_cast<int>(std::lower_bound(line_ends_.begin(), line_ends_.end(), offset) -
                                    line_ends_.begin());
    }
    // The element path is shared, not copied, by an element and its properties. The property part
    // starts empty and is filled in by read_property once the name is known to be there.
    SourcePlace place_of(const pugi::xml_node& node,
                         std::shared_ptr<const std::string> element) const {
        return SourcePlace{line_of(node.offset_debug()), std::move(element), {}};
    }
    // Does not return, so the code after a failed check may rely on the condition that was
    // checked.
    [[noreturn]] void fail(const SourcePlace& place, const std::string& message) const {
        throw SkinError(place_message(path_, place, message));
    }

    // The properties and children of an element at the depth (a template's element is at 1).
    void read_element(const pugi::xml_node& node, SourceElement& element, int depth);
    void read_property(const pugi::xml_node& node, SourceElement& element);
    // The attributes of a node, each required unless listed as optional; no others allowed.
    void check_attributes(const pugi::xml_node& node, const SourcePlace& place,
                          std::initializer_list<const char*> required,
                          std::initializer_list<const char*> optional) const;
    // The whitespace-separated decimal numbers of an attribute, each within [low, high].
    std::vector<std::int64_t> numbers(const pugi::xml_node& node, const SourcePlace& place,
                                      const char* attribute, std::size_t count, std::int64_t low,
                                      std::int64_t high) const;

    std::string path_;
    // The text that is parsed and the text that was scanned for newlines must be the same one, or
    // pugixml's offsets would map to wrong lines.
    std::string text_;
    // The offset of every '\n', for line numbers.
    std::vector<std::ptrdiff_t> line_ends_;
};

// A missing attribute reads as empty text here, so absence has to be caught by check_attributes.
std::u16string text_of(const pugi::xml_attribute& attribute) {
    return ce::from_utf8(attribute.value());
}

// The whole file, read only when it is a regular file and only up to the bound: a device or a
// pipe would never end, and a folder has nothing to read.
std::string read_source_text(const std::string& path) {
    // The error code overload keeps a failed status from throwing. A path that does not exist
    // passes this test and is reported by the failed fopen below.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw SkinError(path + ": not a regular file");
    }
    // Owns the handle, so the file is closed on the throwing paths as well.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    if (!file) {
        throw SkinError(path + ": cannot be read");
    }
    std::string text;
    char chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Tested before the append, so the text never grows beyond the bound; a file of exactly
        // max_source_bytes is accepted.
        if (text.size() + got > max_source_bytes) {
            throw SkinError(path + ": larger than the " + std::to_string(max_source_bytes) +
                            " bytes a skin source may have");
        }
        text.append(chunk, got);
    }
    // A read of 0 bytes means either the end or an error. Without this test a file cut short by an
    // error would be parsed as if it were complete.
    if (std::ferror(file.get()) != 0) {
        throw SkinError(path + ": cannot be read");
    }
    return text;
}

// True for empty text and for text made only of XML's four white space characters, such as the
// indentation between tags.
bool is_blank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

} // namespace

std::string quoted_text(const std::u16string& text) {
    return "\"" + ce::to_utf8(text) + "\"";
}

std::string place_message(const std::string& path, const SourcePlace& place,
                          const std::string& message) {
    std::string text = path;
    if (place.line > 0) {
        text += ":" + std::to_string(place.line);
    }
    text += ": ";
    const std::string element = place.element ? *place.element : std::string();
    if (!element.empty() || !place.property.empty()) {
        text += element + (element.empty() || place.property.empty() ? "" : ", ") + place.property +
                ": ";
    }
    return text + message;
}

// Unknown attributes are reported before missing ones, so a misspelt name is shown as the author
// wrote it. An attribute that is present but empty counts as present; its value is for the caller
// to judge.
void SourceReader::check_attributes(const pugi::xml_node& node, const SourcePlace& place,
                                    std::initializer_list<const char*> required,
                                    std::initializer_list<const char*> optional) const {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string name = attribute.name();
        const auto known = [&](std::initializer_list<const char*> list) {
            return std::any_of(list.begin(), list.end(), [&](const char* n) { return name == n; });
        };
        if (!known(required) && !known(optional)) {
            fail(place, "<" + std::string(node.name()) + "> has no attribute \"" + name + "\"");
        }
    }
    for (const char* name : required) {
        if (!node.attribute(name)) {
            fail(place, "<" + std::string(node.name()) + "> needs the attribute \"" + name + "\"");
        }
    }
}

// Returns exactly count values, each in range, or does not return, so callers may index the result
// and narrow it without further tests.
std::vector<std::int64_t> SourceReader::numbers(const pugi::xml_node& node,
                                                const SourcePlace& place, const char* attribute,
                                                std::size_t count, std::int64_t low,
                                                std::int64_t high) const {
    const std::string text = node.attribute(attribute).value();
    std::vector<std::int64_t> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        std::int64_t value = 0;
        // from_chars takes a leading minus but no plus, so a plus before further characters is
        // stepped over.
        const char* first = word.data() + (word.size() > 1 && word[0] == '+' ? 1 : 0);
        const char* last = word.data() + word.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // The number must use up the whole word: 12px stops at the p and is refused. A value too
        // large for 64 bits also ends here, reported as not a number instead of out of range.
        if (error != std::errc() || end != last) {
            fail(place, std::string(attribute) + " \"" + text + "\" is not " +
                            (count == 1 ? "a number" : std::to_string(count) + " numbers"));
        }
        if (value < low || value > high) {
            fail(place, std::string(attribute) + " " + word + " is outside " + std::to_string(low) +
                            ".." + std::to_string(high));
        }
        values.push_back(value);
    }
    // Catches too few and too many words alike, including an empty value, for which the loop never
    // runs.
    if (values.size() != count) {
        fail(place, std::string(attribute) + " \"" + text + "\" is not " +
                        (count == 1 ? "a number" : std::to_string(count) + " numbers"));
    }
    return values;
}

// Appends one record to the list of its kind, so properties of a kind keep their source order. In
// each branch the attributes are checked before the name enters the place; otherwise a property
// without a name would be reported under an empty one.
void SourceReader::read_property(const pugi::xml_node& node, SourceElement& element) {
    const std::string kind = node.name();
    const std::u16string name = text_of(node.attribute("name"));
    SourcePlace place = place_of(node, element.place.element);
    const auto property_place = [&] {
        SourcePlace at = place;
        at.property = kind + " " + quoted_text(name);
        return at;
    };
    if (kind == "int") {
        check_attributes(node, place, {"name", "value"}, {});
        place = property_place();
        // The limits are those of the stored type, so the cast below cannot change the value.
        const auto value =
            numbers(node, place, "value", 1, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max());
        element.integers.push_back({name, static_cast<std::int32_t>(value[0]), place});
    } else if (kind == "font") {
        check_attributes(node, place, {"name", "value"}, {});
        place = property_place();
        const std::u16string description = text_of(node.attribute("value"));
        // Parsed only as a check. The result is dropped and the description is stored as written.
        FontDescription parsed(1);
        if (!parse_font_description(parsed, description.data(),
                                    description.data() + description.size())) {
            fail(place, "value \"" + ce::to_utf8(description) +
                            "\" is not a font: size, bold, italic, underline, face");
        }
        element.fonts.push_back({name, description, place});
    } else if (kind == "point") {
        check_attributes(node, place, {"name", "value"}, {});
        place = property_place();
        const auto value =
            numbers(node, place, "value", 2, std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max());
        element.points.push_back({name, static_cast<std::int16_t>(value[0]),
                                  static_cast<std::int16_t>(value[1]), place});
    } else if (kind == "string") {
        check_attributes(node, place, {"name", "value"}, {});
        // Any text is a valid string value, so nothing can fail after the attribute check and the
        // place is made directly in the record.
        element.strings.push_back({name, text_of(node.attribute("value")), property_place()});
    } else if (kind == "picture") {
        check_attributes(node, place, {"name", "file", "rect"}, {"stretch", "flag"});
        place = property_place();
        PictureProperty picture{name, text_of(node.attribute("file")), {}, {}, 0, place};
        // The order is start x, start y, end x, end y, the same as for stretch.
        const auto rect = numbers(node, place, "rect", 4, 0, 0xFFFF);
        // Without a stretch attribute the whole rect is the stretch zone, which always passes the
        // order check below.
        const auto stretch =
            node.attribute("stretch") ? numbers(node, place, "stretch", 4, 0, 0xFFFF) : rect;
        for (int i = 0; i < 4; ++i) {
            picture.rect[i] = static_cast<std::uint16_t>(rect[i]);
            picture.stretch[i] = static_cast<std::uint16_t>(stretch[i]);
        }
        if (node.attribute("flag")) {
            picture.flag = static_cast<std::uint8_t>(numbers(node, place, "flag", 1, 0, 255)[0]);
        }
        // Index axis is a start and axis + 2 its end, so x uses 0 and 2, y uses 1 and 3. Rect 0 0
        // 20 10 with stretch 5 2 15 8 passes, as 0 <= 5 <= 15 <= 20 and 0 <= 2 <= 8 <= 10. Equal
        // values are allowed. The chain also proves that rect's own start is not beyond its end,
        // which check_rects in the compiler builds on.
        for (int axis = 0; axis < 2; ++axis) {
            if (!(picture.rect[axis] <= picture.stretch[axis] &&
                  picture.stretch[axis] <= picture.stretch[axis + 2] &&
                  picture.stretch[axis + 2] <= picture.rect[axis + 2])) {
                fail(place, "the stretch zone must lie within rect, in order, on each axis");
            }
        }
        // The name is later joined to both the art folder and the skin's folder, so an absolute
        // name or a step upwards would lead out of them.
        const std::u16string& file = picture.file;
        bool plain = !file.empty() && file.front() != u'%' && file.find(u'\\') == file.npos &&
                     file.front() != u'/' && file.back() != u'/';
        // Looks at each part between slashes: a/../b is refused at its second part and a//b at its
        // empty one. When no slash is left, find gives npos, min turns it into the size, and start
        // passes the size to end the loop.
        for (std::size_t start = 0; plain && start <= file.size();) {
            std::size_t end = std::min(file.find(u'/', start), file.size());
            const std::u16string_view part(file.data() + start, end - start);
            plain = !part.empty() && part != u"." && part != u"..";
            start = end + 1;
        }
        if (!plain) {
            fail(place, "file " + quoted_text(file) +
                            " must name a file within the skin's folder ('/' between folders)");
        }
        element.pictures.push_back(std::move(picture));
    } else if (kind == "color") {
        check_attributes(node, place, {"name", "value"}, {});
        place = property_place();
        const std::string value = node.attribute("value").value();
        unsigned rgb = 0;
        // Exactly six hex digits after the '#', so the conversion below cannot fail or stop early.
        // The cast is needed because isxdigit is undefined for negative char values.
        const bool hex = value.size() == 7 && value[0] == '#' &&
                         std::all_of(value.begin() + 1, value.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                         });
        if (!hex) {
            fail(place, "value \"" + value + "\" is not a colour #rrggbb");
        }
        std::from_chars(value.data() + 1, value.data() + value.size(), rgb, 16);
        // Each cast keeps the low 8 bits: #1280ff gives 0x12, then 0x1280 cut to 0x80, then 0xff.
        element.colors.push_back({name, static_cast<std::uint8_t>(rgb >> 16),
                                  static_cast<std::uint8_t>(rgb >> 8),
                                  static_cast<std::uint8_t>(rgb), place});
    } else {
        fail(place, "<" + kind + "> is not a property or element");
    }
}

// Walks the nodes in document order, sending nested elements to itself and other tags to
// read_property. The element's place must already be set, since the paths of its children are
// built from it.
void SourceReader::read_element(const pugi::xml_node& node, SourceElement& element, int depth) {
    int child = 0;
    for (const pugi::xml_node& part : node.children()) {
        if (part.type() == pugi::node_comment) {
            continue;
        }
        if (part.type() != pugi::node_element) {
            if ((part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) &&
                is_blank(part.value())) {
                continue;
            }
            fail(place_of(part, element.place.element), "text is not allowed here");
        }
        if (std::string(part.name()) == "element") {
            // The reference is used only until this child is read, before another emplace_back on
            // the same list could move it.
            SourceElement& next = element.children.emplace_back();
            // Only nested elements are counted, from 1 within their parent, so a path reads like
            // template "a" > element 2 > element 1 whatever properties stand between them.
            next.place = place_of(
                part, std::make_shared<const std::string>(*element.place.element + " > element " +
                                                          std::to_string(++child)));
            // Checked before the recursive call, so the depth of the recursion is bounded by the
            // format's limit and not by the input.
            if (depth + 1 > skin_file::max_element_depth) {
                fail(next.place, "elements nest deeper than " +
                                     std::to_string(skin_file::max_element_depth) + " levels");
            }
            check_attributes(part, next.place, {}, {});
            read_element(part, next, depth + 1);
        } else {
            read_property(part, element);
        }
    }
}

// The pugixml document lives only in this call; the source it fills holds converted copies of the
// text, so no node outlives it.
SkinSource SourceReader::read() {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text_.data(), text_.size());
    if (!parsed) {
        // A parse error comes with an offset into the text but no node, so the line is taken from
        // it directly and no element is named.
        fail(SourcePlace{line_of(parsed.offset), nullptr, {}}, parsed.description());
    }
    const pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "skin") {
        fail(place_of(root, nullptr), "the document must be a <skin>");
    }
    SkinSource source;
    source.path = path_;
    check_attributes(root, place_of(root, nullptr), {}, {});
    for (const pugi::xml_node& part : root.children()) {
        if (part.type() == pugi::node_comment) {
            continue;
        }
        if (part.type() != pugi::node_element) {
            if ((part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) &&
                is_blank(part.value())) {
                continue;
            }
            fail(place_of(part, nullptr), "text is not allowed here");
        }
        if (std::string(part.name()) != "template") {
            fail(place_of(part, nullptr), "<" + std::string(part.name()) + "> is not a <template>");
        }
        SourceTemplate& named = source.templates.emplace_back();
        // Read before the attributes are checked so that the place can carry the name. If it is
        // missing, the check below reports it under an empty template name.
        named.name = text_of(part.attribute("name"));
        named.element.place = place_of(
            part, std::make_shared<const std::string>("template " + quoted_text(named.name)));
        check_attributes(part, named.element.place, {"name"}, {});
        // A template's own element is level 1, the base from which the nesting limit is counted.
        read_element(part, named.element, 1);
    }
    return source;
}

SkinSource read_skin_source(const std::string& path) {
    return SourceReader(path, read_source_text(path)).read();
}
