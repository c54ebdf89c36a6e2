/*
 * Finds property entries and children inside one record by address arithmetic: bound() supplies
 * the limits, count() and entry() build on them, and find() bisects with both.
 */
#include "skin_ui/skin/skin_element.h"

#include "skin_ui/skin/skin_file.h"

int SkinElement::entry_size(Table table) {
    static constexpr int sizes[table_count] = {IntegerNode::Size, FontNode::Size,
                                               PointNode::Size,   StringNode::Size,
                                               PictureNode::Size, ColorNode::Size};
    return sizes[table];
}

// Bounds count bytes from the record's start, whereas name and child offsets count from the
// file's.
std::uint16_t SkinElement::bound(int index) const {
    return skin_file::read_u16(record_ + 2 * index);
}

// Integer bounds of 16 and 40 give (40 - 16) / 8 = 3 entries.
int SkinElement::count(Table table) const {
    return (bound(table + 1) - bound(table)) / entry_size(table);
}

const unsigned char* SkinElement::entry(Table table, int index) const {
    return record_ + bound(table) + index * entry_size(table);
}

// Needs a table sorted in compare_name's order.
const unsigned char* SkinElement::find(const unsigned char* file, Table table,
                                       std::u16string_view name) const {
    int low = 0;
    int high = count(table);
    while (low < high) {
        const int mid = (low + high) / 2;
        const unsigned char* at = entry(table, mid);
        const int order = skin_file::compare_name(name, file + skin_file::read_u16(at));
        if (order == 0) {
            return at;
        }
        if (order > 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return nullptr;
}

int SkinElement::child_count() const {
    // The count is the u16 right behind the seven bounds t0..t6.
    return bound(7);
}

std::uint32_t SkinElement::child_offset(int index) const {
    return skin_file::read_u32(record_ + record_size + 4 * index);
}
