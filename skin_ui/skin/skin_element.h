// One element record of a loaded skin file, read in place: six property tables sorted by name
// (integers, fonts, points, strings, pictures, colours) and the file offsets of its child
// elements. The record is a view into the file's bytes, valid while the skin that holds it is
// loaded; the file was checked whole when it was read (skin_file::check), so nothing here tests
// bounds again.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "table entries are copied from the little-endian file as they stand");

// The table entries as the file lays them out. Every entry begins with the u16 file offset of its
// name, so all property names lie in the first 64 KiB of the file.
struct PropertyEntry {
    std::uint16_t name;
};

struct IntegerNode {
    static constexpr int Size = 8;
    std::uint16_t name;
    std::uint16_t unused;
    std::int32_t value;
};

struct FontNode {
    static constexpr int Size = 8;
    std::uint16_t name;
    std::uint16_t unused;
    std::int32_t index; // into the skin's fonts
};

struct PointNode {
    static constexpr int Size = 8;
    std::uint16_t name;
    std::uint16_t unused;
    std::int16_t x;
    std::int16_t y;
};

struct StringNode {
    static constexpr int Size = 4;
    std::uint16_t name;
    std::uint16_t index; // into the skin's strings
};

struct PictureNode {
    static constexpr int Size = 20;
    std::uint16_t name;
    std::uint16_t source_start_x;
    std::uint16_t source_start_y;
    std::uint16_t stretch_start_x;
    std::uint16_t stretch_start_y;
    std::uint16_t stretch_end_x;
    std::uint16_t stretch_end_y;
    std::uint16_t source_end_x;
    std::uint16_t source_end_y;
    std::uint8_t picture; // into the skin's pictures
    std::uint8_t flag;
};

struct ColorNode {
    static constexpr int Size = 8;
    std::uint16_t name;
    std::uint16_t unused;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t unused_alpha;
};

static_assert(sizeof(PropertyEntry) == 2 && sizeof(IntegerNode) == IntegerNode::Size &&
              sizeof(FontNode) == FontNode::Size && sizeof(PointNode) == PointNode::Size &&
              sizeof(StringNode) == StringNode::Size && sizeof(PictureNode) == PictureNode::Size &&
              sizeof(ColorNode) == ColorNode::Size);

class SkinElement {
public:
    // The tables in the order of the record's bounds t0..t6.
    enum Table { integers, fonts, points, strings, pictures, colors };
    static constexpr int table_count = 6;
    // The fixed part: t0..t6 and the child count; the child offsets follow it.
    static constexpr int record_size = 16;

    explicit SkinElement(const unsigned char* record)
        : record_(record) {}

    static int entry_size(Table table);

    // The number of entries of a table.
    int count(Table table) const;
    bool empty(Table table) const { return count(table) == 0; }
    // The first byte of entry `index` of a table.
    const unsigned char* entry(Table table, int index) const;
    // Bisects the table for the name (names compare as UTF-16 units, a prefix first); `file` is
    // the first byte of the file that holds this record. Null when the name is not there.
    const unsigned char* find(const unsigned char* file, Table table,
                              std::u16string_view name) const;

    int child_count() const;
    // The file offset of the child's element record.
    std::uint32_t child_offset(int index) const;

    const unsigned char* record() const { return record_; }
    friend bool operator==(const SkinElement&, const SkinElement&) = default;

private:
    std::uint16_t bound(int index) const;

    const unsigned char* record_;
};
