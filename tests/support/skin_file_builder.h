// A writer of binary skin files for tests, laid out byte by byte as the file format gives it
// (skin_ui/skin/skin_file.h), independent of the skin compiler. Tests build a skin from templates
// and texts, and may patch the bytes afterwards to make broken files; the layout tells where things
// went.
//
// The layout: the 92-byte header; every property name once (the longest last), then every element
// name; the named-element tree
// (balanced, each node directly followed by its element record), each element's children written
// after the element; the text pool last (picture names, font descriptions, strings). Tables are
// written sorted by name as UTF-16 units.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

struct SkinPictureEntry {
    std::uint16_t source_start_x = 0, source_start_y = 0;
    std::uint16_t stretch_start_x = 0, stretch_start_y = 0;
    std::uint16_t stretch_end_x = 0, stretch_end_y = 0;
    std::uint16_t source_end_x = 0, source_end_y = 0;
    std::uint8_t picture = 0;
    std::uint8_t flag = 0;
};

// One element: its six tables and its children.
class SkinElementSource {
public:
    SkinElementSource& integer(const std::u16string& name, std::int32_t value);
    SkinElementSource& font(const std::u16string& name, std::int32_t index);
    SkinElementSource& point(const std::u16string& name, std::int16_t x, std::int16_t y);
    SkinElementSource& string(const std::u16string& name, std::uint16_t index);
    SkinElementSource& picture(const std::u16string& name, const SkinPictureEntry& entry);
    SkinElementSource& color(const std::u16string& name, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue);
    SkinElementSource& child(const SkinElementSource& element);

private:
    friend class SkinFileBuilder;
    struct Entry {
        std::u16string name;
        std::vector<unsigned char> fields; // the bytes after the name offset
    };
    // integers, fonts, points, strings, pictures, colours
    std::vector<Entry> tables_[6];
    std::vector<SkinElementSource> children_;
};

// Where build put things, for tests that patch the bytes.
struct SkinFileLayout {
    // Template name -> file offset of its tree node (its element record is 12 bytes behind).
    std::map<std::u16string, std::uint32_t> nodes;
    // Every element record in the order written: a template, then its children depth first.
    std::vector<std::uint32_t> records;
    // File offset of each name.
    std::map<std::u16string, std::uint32_t> names;
    std::uint32_t text_pool = 0;
};

class SkinFileBuilder {
public:
    SkinFileBuilder& element(const std::u16string& name, const SkinElementSource& element);
    SkinFileBuilder& picture(const std::u16string& file_name);
    SkinFileBuilder& font(const std::u16string& description);
    SkinFileBuilder& string(const std::u16string& text);

    std::vector<unsigned char> build(SkinFileLayout* layout = nullptr) const;
    // Builds and writes the file at a host path.
    void write(const std::filesystem::path& path) const;

private:
    std::map<std::u16string, SkinElementSource> elements_;
    std::vector<std::u16string> pictures_;
    std::vector<std::u16string> fonts_;
    std::vector<std::u16string> strings_;
};

// Strings of the skin's pool by their text; the pool is written in the order of first use.
class StringPool {
public:
    std::uint16_t operator()(const std::u16string& text);
    void add_to(SkinFileBuilder& builder) const;

private:
    std::map<std::u16string, std::uint16_t> indexes_;
    std::vector<std::u16string> order_;
};

// An element of that node type and id, its strings kept in the pool.
inline SkinElementSource typed_element(StringPool& strings, const std::u16string& type,
                                       const std::u16string& id) {
    SkinElementSource element;
    element.string(u"type", strings(type));
    element.string(u"id", strings(id));
    return element;
}

// The same, anchored at its parent's minimum sides, at (x, y) with its design size.
inline SkinElementSource placed_element(StringPool& strings, const std::u16string& type,
                                        const std::u16string& id, int x, int y, int width,
                                        int height) {
    SkinElementSource element = typed_element(strings, type, id);
    element.string(u"anchor_x", strings(u"MIN_SIDE"));
    element.string(u"anchor_y", strings(u"MIN_SIDE"));
    element.point(u"border_min", static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    element.point(u"design_size", static_cast<std::int16_t>(width),
                  static_cast<std::int16_t>(height));
    return element;
}

// A compiled skin's bytes with the first element named `name` renamed (its last letter made an
// 'X'), so that the skin lacks it; unchanged when the name is not in it.
std::string without_element(std::string compiled, const std::u16string& name);

// Little-endian stores into a built file.
void put_u16(std::vector<unsigned char>& bytes, std::size_t offset, std::uint16_t value);
void put_u32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value);
void write_bytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
// A 16-bit BMP for a skin's pictures, rows stored top-down, every pixel `value`.
void write_bmp(const std::filesystem::path& path, int width, int height, std::uint16_t value);
// The same with each RGB565 pixel given by its position.
void write_bmp(const std::filesystem::path& path, int width, int height,
               const std::function<std::uint16_t(int x, int y)>& pixel);

} // namespace test
