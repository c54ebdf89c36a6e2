#include "tools/skinc/dump.h"

#include "ce/locale/utf8.h"
#include "skin_ui/skin/properties_impl.h"
#include "skin_ui/skin/skin_file.h"
#include "tools/skinc/skin_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// A private device root for the reader, which opens files through the device: it holds a link to
// the skin's folder, so the skin and its pictures are read where they are, and whatever the
// device keeps in its root (the registry database) goes with the folder when it is removed.
class ScratchRoot {
public:
    explicit ScratchRoot(const std::filesystem::path& folder) {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "skinc-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw SkinError("cannot make a temporary folder in " + base.string());
        }
        root_ = pattern;
        std::error_code error;
        std::filesystem::create_directory_symlink(folder, root_ / "skin", error);
        if (error) {
            std::filesystem::remove_all(root_, error);
            throw SkinError("cannot link " + folder.string() + ": " + error.message());
        }
        if (const char* previous = std::getenv("CE_ROOT")) {
            previous_ = previous;
        }
        setenv("CE_ROOT", root_.c_str(), 1);
    }
    ~ScratchRoot() {
        if (previous_) {
            setenv("CE_ROOT", previous_->c_str(), 1);
        } else {
            unsetenv("CE_ROOT");
        }
        std::error_code error;
        std::filesystem::remove_all(root_, error); // the link goes, not what it points at
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

// The loaded skin with its file's bytes in reach: the reader keeps them for its lookups.
class LoadedSkin : public PropertiesImpl {
public:
    using PropertiesImpl::PropertiesImpl;
    const unsigned char* bytes() const { return header_; }
    std::size_t size() const { return static_cast<std::size_t>(file_.length()); }
};

// A table entry copied out as its record type (the file need not align it).
template <class Entry>
Entry entry_as(const SkinElement& record, SkinElement::Table table, int index) {
    Entry entry;
    std::memcpy(&entry, record.entry(table, index), sizeof entry);
    return entry;
}

std::u16string text_at(const unsigned char* at) {
    const std::size_t length = skin_file::text_length(at);
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char16_t>(skin_file::read_u16(at + 2 * i));
    }
    return text;
}

// The text as an attribute value: markup and control characters escaped.
std::string attribute(const std::u16string& text) {
    std::u16string escaped;
    for (char16_t unit : text) {
        switch (unit) {
        case u'&':
            escaped += u"&amp;";
            break;
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        default:
            if (unit < 0x20) {
                const char16_t digits[] = u"0123456789ABCDEF";
                escaped += u"&#x";
                if (unit >= 0x10) {
                    escaped += digits[unit >> 4];
                }
                escaped += digits[unit & 0xF];
                escaped += u';';
            } else {
                escaped += unit;
            }
        }
    }
    return "\"" + ce::to_utf8(escaped) + "\"";
}

// One axis of a picture as the program draws it: the end not before the start, the stretch zone
// within them and in order. A file may hold the four in any order; printed this way they draw the
// same and pass the compiler's check.
struct DrawnAxis {
    long start, stretch_start, stretch_end, end;
};

DrawnAxis drawn_axis(long start, long stretch_start, long stretch_end, long end) {
    end = std::max(end, start);
    stretch_start = std::clamp(stretch_start, start, end);
    stretch_end = std::clamp(stretch_end, stretch_start, end);
    return {start, stretch_start, stretch_end, end};
}

std::string numbers(std::initializer_list<long> values) {
    std::string text;
    for (long value : values) {
        text += (text.empty() ? "" : " ") + std::to_string(value);
    }
    return "\"" + text + "\"";
}

// The reader has refused records shared between parents and elements nested deeper than the
// format allows, so the walk prints each record once and its recursion is bounded.
class Dumper {
public:
    explicit Dumper(const LoadedSkin& skin)
        : skin_(skin)
        , file_(skin.bytes()) {
        const std::uint32_t picture_count = skin_file::read_u32(file_ + skin_file::picture_count);
        const std::uint32_t font_count = skin_file::read_u32(file_ + skin_file::font_count);
        const unsigned char* text = file_ + skin_file::read_u32(file_ + skin_file::text_pool);
        for (std::uint32_t i = 0; i < picture_count + font_count; ++i) {
            (i < picture_count ? picture_files_ : fonts_).push_back(text_at(text));
            text += 2 * (skin_file::text_length(text) + 1);
        }
    }

    std::string dump() {
        std::vector<std::int32_t> nodes;
        // In-order walk of the search tree, without recursion: a degenerate tree may be deep.
        std::vector<std::int32_t> pending;
        std::int32_t node = skin_file::read_i32(file_ + skin_file::root_offset);
        while (node != -1 || !pending.empty()) {
            while (node != -1) {
                pending.push_back(node);
                node = skin_file::read_i32(file_ + node + skin_file::node_before);
            }
            node = pending.back();
            pending.pop_back();
            nodes.push_back(node);
            node = skin_file::read_i32(file_ + node + skin_file::node_after);
        }
        if (nodes.empty()) {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin/>\n";
        }
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>\n";
        for (std::int32_t at : nodes) {
            const std::u16string name =
                text_at(file_ + skin_file::read_i32(file_ + at + skin_file::node_name));
            element("template name=" + attribute(name),
                    SkinElement(file_ + at + skin_file::node_size), 1, "template");
        }
        out_ += "</skin>\n";
        return out_;
    }

private:
    std::u16string name_of(const unsigned char* entry) const {
        return text_at(file_ + skin_file::read_u16(entry));
    }

    void line(int depth, const std::string& text) {
        out_.append(2 * depth, ' ');
        out_ += text + "\n";
    }

    // An element at the depth (templates are at 1).
    void element(const std::string& open, const SkinElement& record, int depth,
                 const std::string& tag) {
        std::vector<std::string> lines;
        const auto each = [&](SkinElement::Table table, auto&& print) {
            for (int i = 0; i < record.count(table); ++i) {
                print(record.entry(table, i), i);
            }
        };
        each(SkinElement::integers, [&](const unsigned char* entry, int i) {
            const auto node = entry_as<IntegerNode>(record, SkinElement::integers, i);
            lines.push_back("<int name=" + attribute(name_of(entry)) +
                            " value=" + numbers({node.value}) + "/>");
        });
        each(SkinElement::fonts, [&](const unsigned char* entry, int i) {
            const auto node = entry_as<FontNode>(record, SkinElement::fonts, i);
            lines.push_back("<font name=" + attribute(name_of(entry)) +
                            " value=" + attribute(fonts_.at(node.index)) + "/>");
        });
        each(SkinElement::points, [&](const unsigned char* entry, int i) {
            const auto node = entry_as<PointNode>(record, SkinElement::points, i);
            lines.push_back("<point name=" + attribute(name_of(entry)) +
                            " value=" + numbers({node.x, node.y}) + "/>");
        });
        each(SkinElement::strings, [&](const unsigned char* entry, int i) {
            const auto node = entry_as<StringNode>(record, SkinElement::strings, i);
            lines.push_back("<string name=" + attribute(name_of(entry)) +
                            " value=" + attribute(skin_.strings().at(node.index)) + "/>");
        });
        each(SkinElement::pictures, [&](const unsigned char* entry, int i) {
            const auto node = entry_as<PictureNode>(record, SkinElement::pictures, i);
            const DrawnAxis x = drawn_axis(node.source_start_x, node.stretch_start_x,
                                           node.stretch_end_x, node.source_end_x);
            const DrawnAxis y = drawn_axis(node.source_start_y, node.stretch_start_y,
                                           node.stretch_end_y, node.source_end_y);
            std::string text = "<picture name=" + attribute(name_of(entry)) +
                               " file=" + attribute(picture_files_.at(node.picture)) +
                               " rect=" + numbers({x.start, y.start, x.end, y.end});
            if (x.stretch_start != x.start || y.stretch_start != y.start ||
                x.stretch_end != x.end || y.stretch_end != y.end) {
                text += " stretch=" +
                        numbers({x.stretch_start, y.stretch_start, x.stretch_end, y.stretch_end});
            }
            if (node.flag != 0) {
                text += " flag=" + numbers({node.flag});
            }
            lines.push_back(text + "/>");
        });
        each(SkinElement::colors, [&](const unsigned char* entry, int i) {
            const auto node = entry_as<ColorNode>(record, SkinElement::colors, i);
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", node.red, node.green, node.blue);
            lines.push_back("<color name=" + attribute(name_of(entry)) + " value=\"" + hex +
                            "\"/>");
        });
        if (lines.empty() && record.child_count() == 0) {
            line(depth, "<" + open + "/>");
            return;
        }
        line(depth, "<" + open + ">");
        for (const std::string& text : lines) {
            line(depth + 1, text);
        }
        for (int i = 0; i < record.child_count(); ++i) {
            element("element", skin_.child_element(record.child_offset(i)), depth + 1, "element");
        }
        line(depth, "</" + tag + ">");
    }

    const LoadedSkin& skin_;
    const unsigned char* file_;
    std::vector<std::u16string> picture_files_;
    std::vector<std::u16string> fonts_;
    std::string out_;
};

} // namespace

std::string dump_skin(const std::filesystem::path& skin_file) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(skin_file, error);
    if (error || !std::filesystem::is_regular_file(file)) {
        throw SkinError(skin_file.string() + ": no such file");
    }
    const ScratchRoot root(file.parent_path());
    // A screen below 192 dpi: the file's coordinates come back as they stand.
    ScreenInfo screen;
    screen.dpi = 96;
    const LoadedSkin skin(u"\\skin\\" + ce::from_utf8(file.filename().string()), screen);
    if (skin.bytes() == nullptr) {
        throw SkinError(skin_file.string() + ": not a skin file that loads");
    }
    return Dumper(skin).dump();
}
