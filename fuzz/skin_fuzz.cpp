// The skin file reader: any bytes are read through the real load into a scratch device root. The
// load must succeed exactly when the file passes its check, and a loaded skin must answer every
// lookup of every element it holds, reached through the search tree and the child lists.
#include "platform/point.h"
#include "skin_ui/skin/properties.h"
#include "skin_ui/skin/skin_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Every lookup of every entry of the element, and of a name that no entry has.
void look_up_all(const Properties& properties, const std::uint8_t* file,
                 const SkinElement& element) {
    for (int t = 0; t < SkinElement::table_count; ++t) {
        const auto table = static_cast<SkinElement::Table>(t);
        for (int i = 0, n = element.count(table); i < n; ++i) {
            const std::u16string name = text_at(file, skin_file::read_u16(element.entry(table, i)));
            for (const std::u16string& key : {name, name + u"\xFFFF"}) {
                properties.get_int(element, key, 0);
                properties.get_point(element, key, Point{});
                properties.get_color(element, key, Color{});
                properties.get_picture(element, key, Picture());
                properties.get_string(element, key, std::u16string());
                properties.get_font(element, key, FontRef());
            }
        }
    }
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
