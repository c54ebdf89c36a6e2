// The skin file reader: any bytes are read through the real load into a scratch device root. The
// load must succeed exactly when the file passes its check, and a loaded skin must answer every
// lookup of every element it holds, reached through the search tree and the child lists, with
// what that element's entry holds.
#include "platform/point.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::filesystem::path device_root;

void remove_device_root() {
    std::error_code error;
    std::filesystem::remove_all(device_root, error);
}

std::u16string text_at(const std::uint8_t* file, std::size_t offset) {
    std::u16string text;
    for (const std::uint8_t* at = file + offset; at[0] != 0 || at[1] != 0; at += 2) {
        text.push_back(static_cast<char16_t>(at[0] | at[1] << 8));
    }
    return text;
}

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

Point scaled(const Properties& properties, int x, int y) {
    return Point{x * (1 << properties.shift()), y * (1 << properties.shift())};
}

// What a lookup of one table's entry must answer, from the entry's bytes. Tables may come
// unsorted or with a name twice: a lookup then answers from an entry of that name or with the
// default, and from exactly its own entry where the names ascend strictly.
template <class Value>
struct TableOracle {
    std::function<Value(const std::uint8_t* entry)> expected;
    std::function<Value(const std::u16string& key)> looked_up;
    Value fallback;
};

template <class Value>
void check_table(const SkinElement& element, SkinElement::Table table, const std::uint8_t* file,
                 const TableOracle<Value>& oracle) {
    const int count = element.count(table);
    std::vector<std::u16string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(text_at(file, skin_file::read_u16(element.entry(table, i))));
    }
    bool ascending = true;
    for (int i = 1; i < count; ++i) {
        ascending = ascending && names[i - 1] < names[i];
    }
    for (int i = 0; i < count; ++i) {
        const Value answer = oracle.looked_up(names[i]);
        if (ascending) {
            require(answer == oracle.expected(element.entry(table, i)));
            continue;
        }
        bool known = answer == oracle.fallback;
        for (int k = 0; k < count && !known; ++k) {
            known = names[k] == names[i] && answer == oracle.expected(element.entry(table, k));
        }
        require(known);
    }
    for (int i = 0; i < count; ++i) {
        const std::u16string absent = names[i] + u"\xFFFF";
        if (std::find(names.begin(), names.end(), absent) == names.end()) {
            require(oracle.looked_up(absent) == oracle.fallback);
        }
    }
}

// Every lookup of every entry of the element, checked against the entry, and of names that no
// entry has.
void look_up_all(const Properties& properties, const std::uint8_t* file,
                 const SkinElement& element) {
    const auto u16 = [](const std::uint8_t* at) { return skin_file::read_u16(at); };
    const auto i16 = [](const std::uint8_t* at) {
        return static_cast<std::int16_t>(skin_file::read_u16(at));
    };
    check_table<int>(
        element, SkinElement::integers, file,
        {[](const std::uint8_t* entry) { return skin_file::read_i32(entry + 4); },
         [&](const std::u16string& key) { return properties.get_int(element, key, -77); }, -77});
    const FontRef no_font;
    check_table<const FontRef*>(
        element, SkinElement::fonts, file,
        {[&](const std::uint8_t* entry) {
             return &properties.fonts()[static_cast<std::size_t>(skin_file::read_i32(entry + 4))];
         },
         [&](const std::u16string& key) { return &properties.get_font(element, key, no_font); },
         &no_font});
    check_table<Point>(element, SkinElement::points, file,
                       {[&](const std::uint8_t* entry) {
                            return scaled(properties, i16(entry + 4), i16(entry + 6));
                        },
                        [&](const std::u16string& key) {
                            return properties.get_point(element, key, Point{-7, -7});
                        },
                        Point{-7, -7}});
    const std::u16string no_string = u"none";
    check_table<const std::u16string*>(
        element, SkinElement::strings, file,
        {[&](const std::uint8_t* entry) { return &properties.strings()[u16(entry + 2)]; },
         [&](const std::u16string& key) { return &properties.get_string(element, key, no_string); },
         &no_string});
    Picture no_picture;
    no_picture.source_end = {-3, -3};
    check_table<Picture>(
        element, SkinElement::pictures, file,
        {[&](const std::uint8_t* entry) {
             Picture picture;
             picture.source_start = scaled(properties, u16(entry + 2), u16(entry + 4));
             picture.stretch_start = scaled(properties, u16(entry + 6), u16(entry + 8));
             picture.stretch_end = scaled(properties, u16(entry + 10), u16(entry + 12));
             picture.source_end = scaled(properties, u16(entry + 14), u16(entry + 16));
             picture.bitmap = properties.pictures()[entry[18]].bitmap;
             picture.scale_shift = static_cast<std::uint32_t>(properties.shift());
             picture.flag = entry[19] != 0 ? 1 : 0;
             return picture;
         },
         [&](const std::u16string& key) {
             return properties.get_picture(element, key, no_picture);
         },
         no_picture});
    const Color no_color{1, 2, 3, 4};
    check_table<Color>(
        element, SkinElement::colors, file,
        {[](const std::uint8_t* entry) {
             return Color{entry[4], entry[5], entry[6], 255};
         },
         [&](const std::u16string& key) { return properties.get_color(element, key, no_color); },
         no_color});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the system offers it: the file is written anew for every input.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "hp-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    device_root = pattern;
    std::filesystem::create_directories(device_root / "Program Files/Hearthpane/skins/bin");
    ::setenv("CE_ROOT", device_root.c_str(), 1);
    std::atexit(remove_device_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    {
        std::ofstream file(device_root / "Program Files/Hearthpane/skins/bin/fuzz.skin",
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const bool sound = skin_file::check(data, size);
    ScreenInfo screen;
    screen.dpi = 192;
    Properties properties;
    const bool loaded =
        properties.load_skin(u"\\Program Files\\Hearthpane\\skins\\bin\\fuzz.skin", screen);
    // No picture file exists, so no picture can fail the load.
    if (loaded != sound) {
        std::abort();
    }
    if (!loaded) {
        return 0;
    }

    // The search tree, node by node, and the records below each named element.
    std::vector<std::int32_t> nodes{skin_file::read_i32(data + skin_file::root_offset)};
    std::vector<std::uint32_t> records;
    while (!nodes.empty()) {
        const std::int32_t node = nodes.back();
        nodes.pop_back();
        if (node == -1) {
            continue;
        }
        const std::uint8_t* at = data + node;
        properties.find_element(text_at(data, skin_file::read_i32(at + skin_file::node_name)));
        records.push_back(static_cast<std::uint32_t>(node + skin_file::node_size));
        nodes.push_back(skin_file::read_i32(at + skin_file::node_before));
        nodes.push_back(skin_file::read_i32(at + skin_file::node_after));
    }
    std::set<std::uint32_t> seen;
    while (!records.empty()) {
        const std::uint32_t record = records.back();
        records.pop_back();
        if (!seen.insert(record).second) {
            continue;
        }
        const SkinElement element = properties.child_element(record);
        look_up_all(properties, data, element);
        for (int i = 0; i < element.child_count(); ++i) {
            records.push_back(element.child_offset(i));
        }
    }
    return 0;
}
