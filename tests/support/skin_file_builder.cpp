/*
 * Builds binary skin files and 16-bit bitmaps in memory for tests. Element sources collect typed
 * properties and children; the file builder gathers them by name, along with picture, font and
 * string texts, and build lays everything out in one pass: header, names, a search tree with the
 * element records between its nodes, then the texts. Offsets count from the start of the file,
 * except the table bounds inside a record, and those not yet known are left as gaps and patched
 * later. That is why names must be placed before records, and the header is filled in last.
 */
#include "tests/support/skin_file_builder.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace test {

namespace {

// Low byte first whatever the host's order: 0x1234 is stored as 34 12.
void append_u16(std::vector<unsigned char>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void append_u32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void append_text(std::vector<unsigned char>& bytes, const std::u16string& text) {
    for (char16_t unit : text) {
        append_u16(bytes, unit);
    }
    append_u16(bytes, 0);
}

std::uint32_t here(const std::vector<unsigned char>& bytes) {
    return static_cast<std::uint32_t>(bytes.size());
}

} // namespace

// Spoils the first occurrence of the name by replacing the low byte of its last UTF-16 unit, so
// "Menu" becomes "MenX". The length stays the same, which keeps the offsets in the file valid. An
// absent or empty name changes nothing.
std::string without_element(std::string compiled, const std::u16string& name) {
    const std::string from(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    const std::size_t at = compiled.find(from);
    if (at != std::string::npos && !from.empty()) {
        compiled[at + from.size() - 2] = 'X';
    }
    return compiled;
}

// Overwrites bytes that are already there; at throws when the offset lies outside them, and the
// buffer never grows here.
void put_u16(std::vector<unsigned char>& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset) = static_cast<unsigned char>(value);
    bytes.at(offset + 1) = static_cast<unsigned char>(value >> 8);
}

void put_u32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
    }
}

void write_bytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so it ends here too.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The table number is the property's type and sets the order in the record. Fields hold what
// follows the 16-bit name offset: here two zero bytes and the value, 6 in all, which makes an
// entry of 8 bytes.
SkinElementSource& SkinElementSource::integer(const std::u16string& name, std::int32_t value) {
    Entry entry{name, {0, 0}};
    append_u32(entry.fields, static_cast<std::uint32_t>(value));
    tables_[0].push_back(entry);
    return *this;
}

SkinElementSource& SkinElementSource::font(const std::u16string& name, std::int32_t index) {
    Entry entry{name, {0, 0}};
    append_u32(entry.fields, static_cast<std::uint32_t>(index));
    tables_[1].push_back(entry);
    return *this;
}

SkinElementSource& SkinElementSource::point(const std::u16string& name, std::int16_t x,
                                            std::int16_t y) {
    Entry entry{name, {0, 0}};
    append_u16(entry.fields, static_cast<std::uint16_t>(x));
    append_u16(entry.fields, static_cast<std::uint16_t>(y));
    tables_[2].push_back(entry);
    return *this;
}

SkinElementSource& SkinElementSource::string(const std::u16string& name, std::uint16_t index) {
    Entry entry{name, {}};
    append_u16(entry.fields, index);
    tables_[3].push_back(entry);
    return *this;
}

// Eight 16-bit coordinates and two single bytes make 18 bytes of fields. The order of the list is
// the order in the file, and it puts the source end after the stretch values.
SkinElementSource& SkinElementSource::picture(const std::u16string& name,
                                              const SkinPictureEntry& picture) {
    Entry entry{name, {}};
    for (std::uint16_t value :
         {picture.source_start_x, picture.source_start_y, picture.stretch_start_x,
          picture.stretch_start_y, picture.stretch_end_x, picture.stretch_end_y,
          picture.source_end_x, picture.source_end_y}) {
        append_u16(entry.fields, value);
    }
    entry.fields.push_back(picture.picture);
    entry.fields.push_back(picture.flag);
    tables_[4].push_back(entry);
    return *this;
}

SkinElementSource& SkinElementSource::color(const std::u16string& name, std::uint8_t red,
                                            std::uint8_t green, std::uint8_t blue) {
    tables_[5].push_back(Entry{name, {0, 0, red, green, blue, 0}});
    return *this;
}

SkinElementSource& SkinElementSource::child(const SkinElementSource& element) {
    children_.push_back(element);
    return *this;
}

SkinFileBuilder& SkinFileBuilder::element(const std::u16string& name,
                                          const SkinElementSource& element) {
    // A second element of the same name replaces the first.
    elements_.insert_or_assign(name, element);
    return *this;
}

SkinFileBuilder& SkinFileBuilder::picture(const std::u16string& file_name) {
    pictures_.push_back(file_name);
    return *this;
}

SkinFileBuilder& SkinFileBuilder::font(const std::u16string& description) {
    fonts_.push_back(description);
    return *this;
}

SkinFileBuilder& SkinFileBuilder::string(const std::u16string& text) {
    strings_.push_back(text);
    return *this;
}

std::vector<unsigned char> SkinFileBuilder::build(SkinFileLayout* layout) const {
    SkinFileLayout local;
    SkinFileLayout& out = layout != nullptr ? *layout : local;
    // A layout used before must be emptied: add_name skips names already in it, so old entries
    // would leave their texts out of the new file.
    out = SkinFileLayout{};

    // Header: the magic, 64 bytes not read, then the five fields (filled in at the end).
    std::vector<unsigned char> bytes = {0x21, 0x04, 0x3A, 0x04, 0x38, 0x04, 0x3D, 0x04};
    // 8 + 64 bytes, then five fields of 4 bytes from offset 72, make 92.
    bytes.resize(92, 0);

    // Every name once: the property names first, in the order of first use but with the longest
    // (the last of equals) moved to the end, each beginning below 64 KiB; then the templates.
    const auto add_name = [&](const std::u16string& name) {
        if (out.names.count(name) == 0) {
            out.names[name] = here(bytes);
            append_text(bytes, name);
        }
    };
    std::vector<std::u16string> property_names;
    std::function<void(const SkinElementSource&)> add_property_names =
        [&](const SkinElementSource& element) {
            for (const auto& table : element.tables_) {
                for (const auto& entry : table) {
                    if (std::find(property_names.begin(), property_names.end(), entry.name) ==
                        property_names.end()) {
                        property_names.push_back(entry.name);
                    }
                }
            }
            for (const auto& child : element.children_) {
                add_property_names(child);
            }
        };
    for (const auto& [name, element] : elements_) {
        add_property_names(element);
    }
    // Only a name's beginning has to lie below 64 KiB, so putting the longest last leaves the most
    // room for the others. The search runs backwards to find the last of equals, and base() - 1 is
    // the same element seen forwards: A, Long, B becomes A, B, Long.
    const auto longest =
        std::max_element(property_names.rbegin(), property_names.rend(),
                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    if (longest != property_names.rend()) {
        std::rotate(longest.base() - 1, longest.base(), property_names.end());
    }
    for (const auto& name : property_names) {
        // Property entries store the name's offset in 16 bits. Template names come later, as tree
        // nodes hold theirs in 32.
        if (here(bytes) > 0xFFFF) {
            throw std::length_error("property names must begin in the first 64 KiB");
        }
        add_name(name);
    }
    for (const auto& [name, element] : elements_) {
        add_name(name);
    }

    // An element record, then its children's records behind it.
    std::function<std::uint32_t(const SkinElementSource&)> write_record =
        [&](const SkinElementSource& element) {
            const std::uint32_t start = here(bytes);
            out.records.push_back(start);
            const auto child_count = static_cast<std::uint16_t>(element.children_.size());
            // Bounds count from the record's start. The first 16 bytes are six table starts, the
            // end of the last table and the child count, followed by 4 bytes per child. With two
            // children and one integer the first bound is 16 + 8 = 24 and the other six are 24 + 8
            // = 32; an empty table starts where the next one does.
            std::uint32_t bound = 16 + 4u * child_count;
            for (const auto& table : element.tables_) {
                append_u16(bytes, static_cast<std::uint16_t>(bound));
                for (const auto& entry : table) {
                    bound += 2 + static_cast<std::uint32_t>(entry.fields.size());
                }
            }
            append_u16(bytes, static_cast<std::uint16_t>(bound));
            append_u16(bytes, child_count);
            const std::uint32_t child_list = here(bytes);
            bytes.resize(bytes.size() + 4u * child_count, 0);
            // Sorts a copy by the name's text, not its offset; entries of equal name keep the
            // order they were added in.
            for (auto table : element.tables_) {
                std::stable_sort(table.begin(), table.end(),
                                 [](const auto& a, const auto& b) { return a.name < b.name; });
                for (const auto& entry : table) {
                    append_u16(bytes, static_cast<std::uint16_t>(out.names.at(entry.name)));
                    bytes.insert(bytes.end(), entry.fields.begin(), entry.fields.end());
                }
            }
            for (std::size_t i = 0; i < element.children_.size(); ++i) {
                // The child's offset is known only once it is written, so its slot is patched by
                // position; a pointer into bytes would not survive the growth.
                const std::uint32_t child = write_record(element.children_[i]);
                put_u32(bytes, child_list + 4 * i, child);
            }
            return start;
        };

    // A balanced search tree over the sorted template names.
    std::vector<const std::pair<const std::u16string, SkinElementSource>*> sorted;
    for (const auto& named : elements_) {
        sorted.push_back(&named);
    }
    // Covers the half-open range from low to high and returns the node's offset, or -1 for an
    // empty range. A node is left, right and name offset, 12 bytes, with its element's record
    // right behind. Of three names the middle one becomes the root; of two, the second does, with
    // the first on its left and -1 on its right.
    std::function<std::int32_t(std::size_t, std::size_t)> write_tree = [&](std::size_t low,
                                                                           std::size_t high) {
        if (low >= high) {
            return std::int32_t{-1};
        }
        const std::size_t mid = (low + high) / 2;
        const std::uint32_t node = here(bytes);
        out.nodes[sorted[mid]->first] = node;
        append_u32(bytes, 0xFFFFFFFF);
        append_u32(bytes, 0xFFFFFFFF);
        append_u32(bytes, out.names.at(sorted[mid]->first));
        write_record(sorted[mid]->second);
        put_u32(bytes, node, static_cast<std::uint32_t>(write_tree(low, mid)));
        put_u32(bytes, node + 4, static_cast<std::uint32_t>(write_tree(mid + 1, high)));
        return static_cast<std::int32_t>(node);
    };
    const std::int32_t root = write_tree(0, sorted.size());

    out.text_pool = here(bytes);
    // The texts stand end to end without offsets, so the three counts in the header are what
    // separates the groups.
    for (const auto* texts : {&pictures_, &fonts_, &strings_}) {
        for (const auto& text : *texts) {
            append_text(bytes, text);
        }
    }

    put_u32(bytes, 72, static_cast<std::uint32_t>(root));
    put_u32(bytes, 76, static_cast<std::uint32_t>(pictures_.size()));
    put_u32(bytes, 80, static_cast<std::uint32_t>(fonts_.size()));
    put_u32(bytes, 84, out.text_pool);
    put_u32(bytes, 88, static_cast<std::uint32_t>(strings_.size()));
    return bytes;
}

void SkinFileBuilder::write(const std::filesystem::path& path) const {
    write_bytes(path, build());
}

void write_bmp(const std::filesystem::path& path, int width, int height, std::uint16_t value) {
    write_bmp(path, width, height, [value](int, int) { return value; });
}

void write_bmp(const std::filesystem::path& path, int width, int height,
               const std::function<std::uint16_t(int x, int y)>& pixel) {
    // Rows are padded to a multiple of 4 bytes: width 3 is 48 bits, (48 + 31) / 32 = 2 words, so 8
    // bytes of which 6 are pixels.
    const int row_length = ((16 * width + 31) / 32) * 4;
    std::vector<unsigned char> bytes(54 + static_cast<std::size_t>(row_length) * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put_u32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    put_u32(bytes, 10, 54);
    put_u32(bytes, 14, 40);
    put_u32(bytes, 18, static_cast<std::uint32_t>(width));
    // A negative height means the top row comes first, so y = 0 is stored first.
    put_u32(bytes, 22, static_cast<std::uint32_t>(-height));
    put_u16(bytes, 26, 1);
    put_u16(bytes, 28, 16);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            put_u16(bytes, 54 + static_cast<std::size_t>(y) * row_length + 2 * x, pixel(x, y));
        }
    }
    write_bytes(path, bytes);
}

// A text seen before keeps its first index: A, B, A gives 0, 1, 0.
std::uint16_t StringPool::operator()(const std::u16string& text) {
    const auto [it, added] = indexes_.emplace(text, static_cast<std::uint16_t>(order_.size()));
    if (added) {
        order_.push_back(text);
    }
    return it->second;
}

// Adds the texts in index order. The indexes handed out match the file only if the builder has no
// strings of its own before this call.
void StringPool::add_to(SkinFileBuilder& builder) const {
    for (const std::u16string& text : order_) {
        builder.string(text);
    }
}

} // namespace test
