// A small skin for the node-type tests: templates written with SkinFileBuilder into a scratch
// device, loaded at 96 dpi (no scaling), with the built-in types of this folder registered and
// the test font pinned.
#pragma once

#include "ce/display/surface.h"
#include "skin_ui/node/node.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/nodes/clip_node.h"
#include "skin_ui/nodes/color_fill_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/rich_text.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

constexpr char pinned_font_file[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* text_skin_folder = "Program Files/Hearthpane/skins/bin/";

class TextSkin {
public:
    TextSkin();
    ~TextSkin();

    // The index of a string (or a font description) in the skin's pool, added on first use.
    std::uint16_t s(const std::u16string& text);
    std::int32_t font(const std::u16string& description);
    // A picture file of the skin, its index.
    std::uint8_t picture(const std::u16string& name);
    // An element of the type with the id.
    SkinElementSource typed(const std::u16string& type, const std::u16string& id);

    // Writes the skin with the templates and loads it; false when it did not load.
    bool load(SkinFileBuilder builder);
    // A plain node filled from the named template.
    std::unique_ptr<Node> make(std::u16string_view name);
    // Loads a skin whose template "Form" holds the one child, placed at `at` with the size
    // (anchored at the minimum sides), and makes the form; null when it did not load.
    std::unique_ptr<Node> form_with(SkinElementSource child, Point at, Point size);
    // The element in the test font and white.
    SkinElementSource& lettered(SkinElementSource& element);

    // Writes a 16-bit BMP of the skin's folder, each pixel given by its position.
    void write_bmp(const std::string& name, int width, int height,
                   const std::function<std::uint16_t(int x, int y)>& pixel) const;

    ScopedEnv pin{"CE_FONT_FILE", pinned_font_file};
    ScratchDevice device;
    Properties properties;

private:
    std::map<std::u16string, std::uint16_t> strings_;
    std::vector<std::u16string> string_order_;
    std::map<std::u16string, std::int32_t> fonts_;
    std::vector<std::u16string> font_order_;
    std::vector<std::u16string> pictures_;
};

// Alignment keywords of a skin and the codes a node takes from them.
struct AlignmentCase {
    const char16_t* halign;
    const char16_t* valign;
    int horizontal;
    int vertical;
};

// Lays the tree out from its root at (0, 0) with the size.
void lay_out(Node& root, Point size);
// A surface of the size with every pixel a distinct pattern value.
std::unique_ptr<RenderSurface> patterned(Point size);
// The pixels of a view's surface, row by row.
std::vector<std::uint16_t> pixels_of(const RenderSurface& surface);

namespace text_skin_detail {

struct Registration {
    const char16_t* name;
    NodeFactory factory;
};

inline const Registration registrations[] = {
    {u"node", &make_node<Node>},           {u"text", &make_node<TextNode>},
    {u"color", &make_node<ColorFillNode>}, {u"image", &make_node<ImageNode>},
    {u"clip", &make_node<ClipNode>},       {u"richtext", &make_node<RichText>},
};

} // namespace text_skin_detail

inline TextSkin::TextSkin() {
    for (const text_skin_detail::Registration& type : text_skin_detail::registrations) {
        register_node_type(type.name, type.factory);
    }
}

inline TextSkin::~TextSkin() {
    for (const text_skin_detail::Registration& type : text_skin_detail::registrations) {
        unregister_node_type(type.name);
    }
}

inline std::uint16_t TextSkin::s(const std::u16string& text) {
    const auto [it, added] = strings_.emplace(text, static_cast<std::uint16_t>(strings_.size()));
    if (added) {
        string_order_.push_back(text);
    }
    return it->second;
}

inline std::int32_t TextSkin::font(const std::u16string& description) {
    const auto [it, added] = fonts_.emplace(description, static_cast<std::int32_t>(fonts_.size()));
    if (added) {
        font_order_.push_back(description);
    }
    return it->second;
}

inline std::uint8_t TextSkin::picture(const std::u16string& name) {
    pictures_.push_back(name);
    return static_cast<std::uint8_t>(pictures_.size() - 1);
}

inline SkinElementSource TextSkin::typed(const std::u16string& type, const std::u16string& id) {
    return SkinElementSource().string(u"type", s(type)).string(u"id", s(id));
}

inline bool TextSkin::load(SkinFileBuilder builder) {
    for (const std::u16string& text : string_order_) {
        builder.string(text);
    }
    for (const std::u16string& description : font_order_) {
        builder.font(description);
    }
    for (const std::u16string& name : pictures_) {
        builder.picture(name);
    }
    builder.write(device.host(text_skin_folder) / "nodes.skin");
    ScreenInfo screen;
    screen.width = 480;
    screen.height = 640;
    screen.dpi = 96;
    return properties.load_skin(u"%app_path%/skins/bin/nodes.skin", screen);
}

inline std::unique_ptr<Node> TextSkin::make(std::u16string_view name) {
    auto node = std::make_unique<Node>();
    if (!node->load_named(properties, name)) {
        return nullptr;
    }
    return node;
}

inline std::unique_ptr<Node> TextSkin::form_with(SkinElementSource child, Point at, Point size) {
    child.string(u"anchor_x", s(u"MIN_SIDE"))
        .string(u"anchor_y", s(u"MIN_SIDE"))
        .point(u"border_min", static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y))
        .point(u"design_size", static_cast<std::int16_t>(size.x),
               static_cast<std::int16_t>(size.y));
    if (!load(SkinFileBuilder().element(u"Form", SkinElementSource().child(child)))) {
        return nullptr;
    }
    return make(u"Form");
}

inline SkinElementSource& TextSkin::lettered(SkinElementSource& element) {
    return element.font(u"font", font(u"10 0 0 0 DejaVu Sans")).color(u"color", 255, 255, 255);
}

inline void TextSkin::write_bmp(const std::string& name, int width, int height,
                                const std::function<std::uint16_t(int x, int y)>& pixel) const {
    const int row_length = ((16 * width + 31) / 32) * 4;
    std::vector<unsigned char> bytes(54 + static_cast<std::size_t>(row_length) * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put_u32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    put_u32(bytes, 10, 54);
    put_u32(bytes, 14, 40);
    put_u32(bytes, 18, static_cast<std::uint32_t>(width));
    put_u32(bytes, 22, static_cast<std::uint32_t>(-height));
    put_u16(bytes, 26, 1);
    put_u16(bytes, 28, 16);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            put_u16(bytes, 54 + static_cast<std::size_t>(y) * row_length + 2 * x, pixel(x, y));
        }
    }
    const std::filesystem::path path = device.host(text_skin_folder) / (name + ".bmp");
    std::filesystem::create_directories(path.parent_path());
    write_bytes(path, bytes);
}

inline void lay_out(Node& root, Point size) {
    root.set_horizontal(0, size.x);
    root.set_vertical(0, size.y);
}

inline std::unique_ptr<RenderSurface> patterned(Point size) {
    auto surface = std::make_unique<RenderSurface>(size);
    for (int y = 0; y < size.y; ++y) {
        std::uint16_t* row = surface->surface()->row(y);
        for (int x = 0; x < size.x; ++x) {
            // Never the key colour and never carrying the drawn mark.
            row[x] = static_cast<std::uint16_t>((((y * 131 + x * 7) & 0x7FF) << 5 & 0xFFC0) | 1);
        }
    }
    return surface;
}

inline std::vector<std::uint16_t> pixels_of(const RenderSurface& surface) {
    std::vector<std::uint16_t> out;
    const ce::Surface& pixels = *surface.surface();
    for (int y = 0; y < pixels.height(); ++y) {
        out.insert(out.end(), pixels.row(y), pixels.row(y) + pixels.width());
    }
    return out;
}

} // namespace test
