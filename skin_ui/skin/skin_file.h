// The layout of a binary skin file and its check.
//
// All numbers are little-endian, all texts NUL-terminated UTF-16 LE, all offsets count bytes from
// the file's first byte. The header (92 bytes at least) holds the magic, the offset of the root of
// a binary search tree of named elements (-1 for none), the counts of pictures, fonts and strings
// and the offset of the text pool. A tree node is {before, after, name offset} followed by its
// element record; an element record is seven table bounds, a child count and the children's
// offsets (see skin_element.h). The text pool holds the picture file names, then the font
// descriptions, then the strings.
//
// A file is checked whole, once, before anything reads it; everything that reads it afterwards
// (the text pool walk, element and table lookups) relies on that check and tests nothing again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skin_file {

constexpr std::size_t header_size = 92;
// The four UTF-16 units U+0421 U+043A U+0438 U+043D.
constexpr unsigned char magic[8] = {0x21, 0x04, 0x3A, 0x04, 0x38, 0x04, 0x3D, 0x04};

// Header fields.
constexpr std::size_t root_offset = 72;   // i32
constexpr std::size_t picture_count = 76; // u32
constexpr std::size_t font_count = 80;    // u32
constexpr std::size_t text_pool = 84;     // u32
constexpr std::size_t string_count = 88;  // u32

// Tree node fields; the element record follows the node.
constexpr std::size_t node_before = 0;
constexpr std::size_t node_after = 4;
constexpr std::size_t node_name = 8;
constexpr std::size_t node_size = 12;

// Element records nest at most this deep below a named element (the named element counts as
// depth 1): the node tree that a form builds from them is built recursively.
constexpr int max_element_depth = 64;

inline std::uint16_t read_u16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}
inline std::uint32_t read_u32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
inline std::int32_t read_i32(const unsigned char* at) {
    return static_cast<std::int32_t>(read_u32(at));
}

// The number of UTF-16 units of the NUL-terminated text at `at`.
std::size_t text_length(const unsigned char* at);
// Compares a key with the NUL-terminated text at `name`, unit by unit as unsigned numbers; a
// proper prefix sorts first. Negative, 0 or positive as the key sorts before, equal to or after.
int compare_name(std::u16string_view key, const unsigned char* name);

// Whether the bytes are a skin file that can be read without leaving them: the magic; the text
// pool's texts all terminated inside the file; every tree node, element record and table inside
// the file, each table's bounds in order and a whole number of entries; every name terminated
// inside the file; every font, string and picture index below its count; the named-element tree
// a tree (no node reached twice); every element record reached once only, through one tree node or
// one child list (no record shared between parents, hence no cycles), and at most
// max_element_depth deep. The element trees of a file that passes hold fewer elements than the file
// has bytes, which bounds what a reader that expands them (forms, the compiler's dump) can take.
bool check(const unsigned char* bytes, std::size_t size);

} // namespace skin_file
