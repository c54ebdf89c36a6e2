#include "skin_ui/skin/properties_impl.h"

#include "platform/file_stream.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/wide_text.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/picture/bmp_reader.h"
#include "skin_ui/skin/skin_file.h"
#include "skin_ui/text/font_description.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

// Picture entries index the pictures with one byte.
constexpr std::uint32_t reachable_pictures = 256;

void log_record_sizes() {
    LogStream& log = get_log();
    const auto line = [&log](const char* text, std::size_t size) {
        log << text << static_cast<int>(size) << "\n";
    };
    line("sizeof(Node*4)=", sizeof(PropertyEntry) * 4);
    line("sizeof(IntegerNode*4)=", sizeof(IntegerNode) * 4);
    line("sizeof(PointNode*4)=", sizeof(PointNode) * 4);
    line("sizeof(Node)=", sizeof(PropertyEntry));
    line("sizeof(IntegerNode)=", sizeof(IntegerNode));
    line("IntegerNode::Size=", IntegerNode::Size);
    line("sizeof(PointNode)=", sizeof(PointNode));
    line("PointNode::Size=", PointNode::Size);
    line("sizeof(ColorNode)=", sizeof(ColorNode));
    line("ColorNode::Size=", ColorNode::Size);
    line("sizeof(StringNode)=", sizeof(StringNode));
    line("StringNode::Size=", StringNode::Size);
    line("sizeof(PictureNode)=", sizeof(PictureNode));
    line("PictureNode::Size=", PictureNode::Size);
}

// The text at `at`, and `at` moved behind its terminator.
std::u16string take_text(const unsigned char*& at) {
    const std::size_t length = skin_file::text_length(at);
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char16_t>(skin_file::read_u16(at + 2 * i));
    }
    at += 2 * (length + 1);
    return text;
}

// Moves `at` behind the text there.
void skip_text(const unsigned char*& at) {
    at += 2 * (skin_file::text_length(at) + 1);
}

// Whether a picture name stays inside the skin's folder once joined to it: no part of it is "..",
// and it begins neither with a separator nor with '%', which would make it a path of its own (from
// the device's root, or through a path macro) when the skin's path has no folder.
bool stays_in_folder(const std::u16string& name) {
    if (!name.empty() && (name.front() == u'%' || name.front() == u'\\' || name.front() == u'/')) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(u"\\/", start);
        if (end == std::u16string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, u"..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Device paths ignore case and take either separator: names that differ only so are one file.
std::u16string file_key(const std::u16string& name) {
    std::u16string key = to_lower(name);
    std::replace(key.begin(), key.end(), u'/', u'\\');
    return key;
}

} // namespace

PropertiesImpl::PropertiesImpl(const std::u16string& path, const ScreenInfo& screen) {
    log_record_sizes();

    FileStream stream(path, FileStream::mode_read);
    const int size = stream.size();
    ByteBuffer bytes(size);
    const int read = size > 0 ? stream.read(bytes.mutable_data(), size) : 0;
    if (read < size) {
        get_log() << "Error: skin [" << path << "] failed to load\n";
    }
    // After a short read only the bytes that came are judged.
    bytes = ByteBuffer(bytes, 0, read);
    if (!skin_file::check(bytes.data(), static_cast<std::size_t>(bytes.length()))) {
        return;
    }
    file_ = bytes;
    const unsigned char* file = file_.data();

    shift_ = screen.dpi >= 384 ? 2 : screen.dpi >= 192 ? 1 : 0;

    Stopwatch watch;
    const std::u16string folder = get_directory(path);
    const std::uint32_t picture_count = skin_file::read_u32(file + skin_file::picture_count);
    const std::uint32_t font_count = skin_file::read_u32(file + skin_file::font_count);
    const std::uint32_t string_count = skin_file::read_u32(file + skin_file::string_count);
    const unsigned char* text = file + skin_file::read_u32(file + skin_file::text_pool);

    // Each file is loaded once, however many names it has; names past the first
    // reachable_pictures are skipped, since no entry can index them.
    const std::uint32_t reached = std::min(picture_count, reachable_pictures);
    std::unordered_map<std::u16string, std::size_t> loaded;
    pictures_.reserve(reached);
    for (std::uint32_t i = 0; i < picture_count; ++i) {
        if (i >= reached) {
            skip_text(text);
            continue;
        }
        const std::u16string name = take_text(text);
        const auto [earlier, first] = loaded.try_emplace(file_key(name), pictures_.size());
        Picture picture = !first                  ? pictures_[earlier->second]
                          : stays_in_folder(name) ? load_565(join_path(folder, name))
                                                  : Picture();
        const Point size = picture.bitmap->size();
        if (size.x == 0 && size.y == 0) {
            get_log() << "PropertiesImpl::PropertiesImpl picture failed to load {" << name << "}\n";
            pictures_.clear();
            return;
        }
        get_log() << "PropertiesImpl::PropertiesImpl picture load time=" << watch.elapsed_restart()
                  << " {" << name << "}\n";
        pictures_.push_back(std::move(picture));
    }

    // Equal descriptions share one font.
    std::map<FontDescription, FontRef> made;
    fonts_.reserve(font_count);
    for (std::uint32_t i = 0; i < font_count; ++i) {
        const std::u16string description = take_text(text);
        FontDescription font(1 << shift_);
        parse_font_description(font, description.data(), description.data() + description.size());
        auto known = made.find(font);
        if (known == made.end()) {
            known = made.emplace(font, make_font(font)).first;
        }
        fonts_.push_back(known->second);
    }

    strings_.reserve(string_count);
    for (std::uint32_t i = 0; i < string_count; ++i) {
        strings_.push_back(take_text(text));
    }

    get_log() << "PropertiesImpl::PropertiesImpl fonts create time=" << watch.elapsed() << "\n";
    header_ = file;
}
