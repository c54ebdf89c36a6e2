#include "tools/skinc/skin_writer.h"

#include "skin_ui/skin/skin_element.h"
#include "skin_ui/skin/skin_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

namespace {

constexpr std::size_t max_pictures = 256;  // a picture entry holds a byte index
constexpr std::size_t max_strings = 65536; // a string entry holds a u16 index
constexpr std::uint32_t max_name_offset = 0xFFFF;
constexpr std::uint32_t max_record_size = 0xFFFF;

void append_u16(std::vector<unsigned char>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void append_u32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void put_u32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void append_text(std::vector<unsigned char>& bytes, const std::u16string& text) {
    for (char16_t unit : text) {
        append_u16(bytes, unit);
    }
    append_u16(bytes, 0);
}

// A table's entries sorted by name; a name twice is an error.
template <class Property>
std::vector<const Property*> sorted(const std::vector<Property>& table, const std::string& path,
                                    const char* kind) {
    std::vector<const Property*> entries;
    for (const Property& property : table) {
        entries.push_back(&property);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Property* a, const Property* b) { return a->name < b->name; });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i]->name == entries[i - 1]->name) {
            throw SkinError(place_message(path, entries[i]->place,
                                          std::string("a second ") + kind + " of this name"));
        }
    }
    return entries;
}

// An element's tables in file order, sorted.
struct SortedElement {
    const SourceElement* source;
    std::vector<const IntProperty*> integers;
    std::vector<const FontProperty*> fonts;
    std::vector<const PointProperty*> points;
    std::vector<const StringProperty*> strings;
    std::vector<const PictureProperty*> pictures;
    std::vector<const ColorProperty*> colors;
    std::vector<SortedElement> children;
};

class Writer {
public:
    explicit Writer(const SkinSource& source)
        : source_(source) {}

    CompiledSkin write();

private:
    SortedElement sort(const SourceElement& element);
    // Property names and pool numbers, in the order the tables are written.
    void gather(const SortedElement& element);
    void note_property_name(const std::u16string& name, const SourcePlace& place);
    // Writes the property names, each once, directly behind the header.
    void write_property_names();
    std::uint32_t add_name(const std::u16string& name);
    std::uint32_t write_record(const SortedElement& element);
    std::int32_t write_tree(std::size_t low, std::size_t high);
    [[noreturn]] void fail(const SourcePlace& place, const std::string& message) const {
        throw SkinError(place_message(source_.path, place, message));
    }

    const SkinSource& source_;
    std::vector<unsigned char> bytes_;
    std::map<std::u16string, std::uint32_t> names_;
    // Each property name once, in the order of first use, with the place of that use.
    std::vector<std::pair<const std::u16string*, const SourcePlace*>> property_names_;
    std::set<std::u16string_view> noted_names_;
    std::vector<std::pair<const SourceTemplate*, SortedElement>> templates_;
    std::map<std::u16string, std::uint32_t> picture_index_, font_index_, string_index_;
    std::vector<const PictureProperty*> pictures_;
    std::vector<std::u16string> fonts_, strings_;
};

SortedElement Writer::sort(const SourceElement& element) {
    SortedElement out{&element,
                      sorted(element.integers, source_.path, "int"),
                      sorted(element.fonts, source_.path, "font"),
                      sorted(element.points, source_.path, "point"),
                      sorted(element.strings, source_.path, "string"),
                      sorted(element.pictures, source_.path, "picture"),
                      sorted(element.colors, source_.path, "color"),
                      {}};
    const std::size_t size =
        SkinElement::record_size + 4 * element.children.size() +
        IntegerNode::Size * out.integers.size() + FontNode::Size * out.fonts.size() +
        PointNode::Size * out.points.size() + StringNode::Size * out.strings.size() +
        PictureNode::Size * out.pictures.size() + ColorNode::Size * out.colors.size();
    if (size > max_record_size) {
        fail(element.place, "its record of " + std::to_string(size) +
                                " bytes (properties and children) exceeds the format's " +
                                std::to_string(max_record_size));
    }
    for (const SourceElement& child : element.children) {
        out.children.push_back(sort(child));
    }
    return out;
}

std::uint32_t Writer::add_name(const std::u16string& name) {
    const auto [at, added] = names_.try_emplace(name, static_cast<std::uint32_t>(bytes_.size()));
    if (added) {
        append_text(bytes_, name);
    }
    return at->second;
}

void Writer::note_property_name(const std::u16string& name, const SourcePlace& place) {
    if (noted_names_.insert(name).second) {
        property_names_.emplace_back(&name, &place);
    }
}

// Every entry holds its name's offset in 16 bits, so each property name must begin within the
// first 64 KiB. Nothing else comes before them, and the longest goes last, where its length
// costs nothing: the names fit whenever all but the longest fit between the header and 64 KiB.
void Writer::write_property_names() {
    const auto longest = std::max_element(
        property_names_.rbegin(), property_names_.rend(),
        [](const auto& a, const auto& b) { return a.first->size() < b.first->size(); });
    if (longest != property_names_.rend()) {
        std::rotate(longest.base() - 1, longest.base(), property_names_.end());
    }
    for (const auto& [name, place] : property_names_) {
        const std::uint32_t offset = add_name(*name);
        if (offset > max_name_offset) {
            fail(*place, "the property name lies at byte " + std::to_string(offset) +
                             ", beyond the first 64 KiB of the file where property names must lie");
        }
    }
}

void Writer::gather(const SortedElement& element) {
    for (const IntProperty* property : element.integers) {
        note_property_name(property->name, property->place);
    }
    for (const FontProperty* property : element.fonts) {
        note_property_name(property->name, property->place);
        if (font_index_.try_emplace(property->description, fonts_.size()).second) {
            fonts_.push_back(property->description);
        }
    }
    for (const PointProperty* property : element.points) {
        note_property_name(property->name, property->place);
    }
    for (const StringProperty* property : element.strings) {
        note_property_name(property->name, property->place);
        if (string_index_.try_emplace(property->text, strings_.size()).second) {
            if (strings_.size() == max_strings) {
                fail(property->place,
                     "more than " + std::to_string(max_strings) + " different strings in the skin");
            }
            strings_.push_back(property->text);
        }
    }
    for (const PictureProperty* property : element.pictures) {
        note_property_name(property->name, property->place);
        if (picture_index_.try_emplace(property->file, pictures_.size()).second) {
            if (pictures_.size() == max_pictures) {
                fail(property->place, "file " + quoted_text(property->file) +
                                          " is one more than the " + std::to_string(max_pictures) +
                                          " picture files a skin can hold");
            }
            pictures_.push_back(property);
        }
    }
    for (const ColorProperty* property : element.colors) {
        note_property_name(property->name, property->place);
    }
    for (const SortedElement& child : element.children) {
        gather(child);
    }
}

std::uint32_t Writer::write_record(const SortedElement& element) {
    const auto start = static_cast<std::uint32_t>(bytes_.size());
    const std::size_t child_count = element.children.size();
    std::uint32_t bound = SkinElement::record_size + 4 * static_cast<std::uint32_t>(child_count);
    for (const auto& [count, size] : {std::pair{element.integers.size(), IntegerNode::Size},
                                      {element.fonts.size(), FontNode::Size},
                                      {element.points.size(), PointNode::Size},
                                      {element.strings.size(), StringNode::Size},
                                      {element.pictures.size(), PictureNode::Size},
                                      {element.colors.size(), ColorNode::Size}}) {
        append_u16(bytes_, bound);
        bound += static_cast<std::uint32_t>(count * size);
    }
    append_u16(bytes_, bound);
    append_u16(bytes_, static_cast<std::uint32_t>(child_count));
    const std::size_t child_list = bytes_.size();
    bytes_.resize(bytes_.size() + 4 * child_count, 0);

    for (const IntProperty* p : element.integers) {
        append_u16(bytes_, names_.at(p->name));
        append_u16(bytes_, 0);
        append_u32(bytes_, static_cast<std::uint32_t>(p->value));
    }
    for (const FontProperty* p : element.fonts) {
        append_u16(bytes_, names_.at(p->name));
        append_u16(bytes_, 0);
        append_u32(bytes_, font_index_.at(p->description));
    }
    for (const PointProperty* p : element.points) {
        append_u16(bytes_, names_.at(p->name));
        append_u16(bytes_, 0);
        append_u16(bytes_, static_cast<std::uint16_t>(p->x));
        append_u16(bytes_, static_cast<std::uint16_t>(p->y));
    }
    for (const StringProperty* p : element.strings) {
        append_u16(bytes_, names_.at(p->name));
        append_u16(bytes_, string_index_.at(p->text));
    }
    for (const PictureProperty* p : element.pictures) {
        append_u16(bytes_, names_.at(p->name));
        for (int i : {0, 1}) {
            append_u16(bytes_, p->rect[i]);
        }
        for (int i : {0, 1, 2, 3}) {
            append_u16(bytes_, p->stretch[i]);
        }
        for (int i : {2, 3}) {
            append_u16(bytes_, p->rect[i]);
        }
        bytes_.push_back(static_cast<unsigned char>(picture_index_.at(p->file)));
        bytes_.push_back(p->flag);
    }
    for (const ColorProperty* p : element.colors) {
        append_u16(bytes_, names_.at(p->name));
        append_u16(bytes_, 0);
        bytes_.insert(bytes_.end(), {p->red, p->green, p->blue, 0});
    }
    for (std::size_t i = 0; i < child_count; ++i) {
        put_u32(bytes_, child_list + 4 * i, write_record(element.children[i]));
    }
    return start;
}

std::int32_t Writer::write_tree(std::size_t low, std::size_t high) {
    if (low >= high) {
        return -1;
    }
    const std::size_t mid = (low + high) / 2;
    const std::size_t node = bytes_.size();
    append_u32(bytes_, 0xFFFFFFFF);
    append_u32(bytes_, 0xFFFFFFFF);
    append_u32(bytes_, names_.at(templates_[mid].first->name));
    write_record(templates_[mid].second);
    put_u32(bytes_, node + skin_file::node_before,
            static_cast<std::uint32_t>(write_tree(low, mid)));
    put_u32(bytes_, node + skin_file::node_after,
            static_cast<std::uint32_t>(write_tree(mid + 1, high)));
    return static_cast<std::int32_t>(node);
}

CompiledSkin Writer::write() {
    std::vector<const SourceTemplate*> named;
    for (const SourceTemplate& t : source_.templates) {
        named.push_back(&t);
    }
    std::stable_sort(named.begin(), named.end(),
                     [](const auto* a, const auto* b) { return a->name < b->name; });
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0 && named[i]->name == named[i - 1]->name) {
            fail(named[i]->element.place, "a second template of this name");
        }
        templates_.emplace_back(named[i], sort(named[i]->element));
    }

    bytes_.assign(std::begin(skin_file::magic), std::end(skin_file::magic));
    bytes_.resize(skin_file::header_size, 0);
    for (const auto& t : templates_) {
        gather(t.second);
    }
    write_property_names();
    for (const auto& t : templates_) {
        add_name(t.first->name);
    }
    const std::int32_t root = write_tree(0, templates_.size());

    const auto pool = static_cast<std::uint32_t>(bytes_.size());
    for (const PictureProperty* picture : pictures_) {
        append_text(bytes_, picture->file);
    }
    for (const auto* texts : {&fonts_, &strings_}) {
        for (const std::u16string& text : *texts) {
            append_text(bytes_, text);
        }
    }
    if (bytes_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw SkinError(source_.path + ": the skin file would exceed 2 GiB");
    }
    put_u32(bytes_, skin_file::root_offset, static_cast<std::uint32_t>(root));
    put_u32(bytes_, skin_file::picture_count, static_cast<std::uint32_t>(pictures_.size()));
    put_u32(bytes_, skin_file::font_count, static_cast<std::uint32_t>(fonts_.size()));
    put_u32(bytes_, skin_file::text_pool, pool);
    put_u32(bytes_, skin_file::string_count, static_cast<std::uint32_t>(strings_.size()));
    return CompiledSkin{std::move(bytes_), pictures_};
}

} // namespace

CompiledSkin write_skin(const SkinSource& source) {
    return Writer(source).write();
}
