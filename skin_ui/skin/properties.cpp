#include "skin_ui/skin/properties.h"

#include "platform/log.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/skin/properties_impl.h"
#include "skin_ui/skin/skin_file.h"
#include "skin_ui/skin/skin_observer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// The node that `element` lists under `name` in `table`, copied out of the skin file, whose bytes
// need not be aligned for it; nothing when the element has no such entry.
template <typename Node>
std::optional<Node> read_node(const SkinElement& element, const unsigned char* file,
                              SkinElement::Table table, std::u16string_view name) {
    const unsigned char* at = element.find(file, table, name);
    if (at == nullptr) {
        return std::nullopt;
    }
    Node node;
    std::memcpy(&node, at, sizeof node);
    return node;
}

} // namespace

Properties::Properties() = default;

Properties::~Properties() = default;

bool Properties::load_skin(const std::u16string& path, const ScreenInfo& screen) {
    get_log() << "Properties::load_skin 1\n";
    PropertiesImpl loaded(path, screen);
    get_log() << "Properties::load_skin 2\n";
    if (loaded.header_ == nullptr) {
        return false;
    }
    get_log() << "Properties::load_skin 3\n";
    std::swap(file_, loaded.file_);
    std::swap(header_, loaded.header_);
    pictures_.swap(loaded.pictures_);
    fonts_.swap(loaded.fonts_);
    strings_.swap(loaded.strings_);
    std::swap(shift_, loaded.shift_);
    skin_path_ = path;
    return true;
}

void Properties::send_reload_skin() {
    Stopwatch watch;
    // Handlers may destroy forms (their observers leave) and make new ones (which join): while a
    // reload runs, leaving observers are blanked in place and joining ones appended behind the
    // entries this pass walks, so no entry moves under the walk.
    const std::size_t listed = observers_.size();
    ++reloads_running_;
    struct Finish {
        Properties& properties;
        ~Finish() {
            if (--properties.reloads_running_ == 0) {
                std::erase(properties.observers_, nullptr);
            }
        }
    } finish{*this};
    for (std::size_t i = 0; i < listed; ++i) {
        if (SkinObserver* observer = observers_[i]) {
            observer->reload_skin(*this);
        }
    }
    get_log() << "PropertiesImpl::send_reload_skin the rest time=" << watch.elapsed() << "\n";
}

void Properties::add_observer(SkinObserver* observer) {
    observers_.push_back(observer);
}

void Properties::remove_observer(SkinObserver* observer) {
    if (reloads_running_ > 0) {
        std::replace(observers_.begin(), observers_.end(), observer,
                     static_cast<SkinObserver*>(nullptr));
    } else {
        std::erase(observers_, observer);
    }
}

std::optional<SkinElement> Properties::find_element(std::u16string_view name) const {
    if (header_ == nullptr) {
        return std::nullopt;
    }
    std::int32_t offset = skin_file::read_i32(header_ + skin_file::root_offset);
    while (offset != -1) {
        const unsigned char* node = header_ + offset;
        const int order = skin_file::compare_name(
            name, header_ + skin_file::read_i32(node + skin_file::node_name));
        if (order == 0) {
            return SkinElement(node + skin_file::node_size);
        }
        offset = skin_file::read_i32(node +
                                     (order < 0 ? skin_file::node_before : skin_file::node_after));
    }
    return std::nullopt;
}

SkinElement Properties::child_element(std::uint32_t offset) const {
    return SkinElement(header_ + offset);
}

int Properties::get_int(const SkinElement& element, std::u16string_view name, int fallback) const {
    const std::optional<IntegerNode> entry =
        read_node<IntegerNode>(element, header_, SkinElement::integers, name);
    if (!entry) {
        return fallback;
    }
    return entry->value;
}

Point Properties::get_point(const SkinElement& element, std::u16string_view name,
                            Point fallback) const {
    const std::optional<PointNode> entry =
        read_node<PointNode>(element, header_, SkinElement::points, name);
    if (!entry) {
        return fallback;
    }
    const int scale = 1 << shift_;
    return Point{entry->x * scale, entry->y * scale};
}

Color Properties::get_color(const SkinElement& element, std::u16string_view name,
                            Color fallback) const {
    const std::optional<ColorNode> entry =
        read_node<ColorNode>(element, header_, SkinElement::colors, name);
    if (!entry) {
        return fallback;
    }
    return Color{entry->red, entry->green, entry->blue, 255};
}

Picture Properties::get_picture(const SkinElement& element, std::u16string_view name,
                                const Picture& fallback) const {
    const std::optional<PictureNode> entry =
        read_node<PictureNode>(element, header_, SkinElement::pictures, name);
    if (!entry) {
        return fallback;
    }
    const int scale = 1 << shift_;
    Picture picture;
    picture.source_start = {entry->source_start_x * scale, entry->source_start_y * scale};
    picture.stretch_start = {entry->stretch_start_x * scale, entry->stretch_start_y * scale};
    picture.stretch_end = {entry->stretch_end_x * scale, entry->stretch_end_y * scale};
    picture.source_end = {entry->source_end_x * scale, entry->source_end_y * scale};
    picture.bitmap = pictures_[entry->picture].bitmap;
    picture.scale_shift = static_cast<std::uint32_t>(shift_);
    picture.flag = entry->flag != 0 ? 1 : 0;
    return picture;
}

const std::u16string* Properties::find_string(const SkinElement& element,
                                              std::u16string_view name) const {
    const std::optional<StringNode> entry =
        read_node<StringNode>(element, header_, SkinElement::strings, name);
    if (!entry) {
        return nullptr;
    }
    return &strings_[entry->index];
}

const std::u16string& Properties::get_string(const SkinElement& element, std::u16string_view name,
                                             const std::u16string& fallback) const {
    const std::u16string* found = find_string(element, name);
    return found != nullptr ? *found : fallback;
}

std::u16string Properties::get_string(const SkinElement& element, std::u16string_view name,
                                      std::u16string&& fallback) const {
    if (const std::u16string* found = find_string(element, name)) {
        return *found;
    }
    return std::move(fallback);
}

const FontRef* Properties::find_font(const SkinElement& element, std::u16string_view name) const {
    const std::optional<FontNode> entry =
        read_node<FontNode>(element, header_, SkinElement::fonts, name);
    if (!entry) {
        return nullptr;
    }
    return &fonts_[static_cast<std::size_t>(entry->index)];
}

const FontRef& Properties::get_font(const SkinElement& element, std::u16string_view name,
                                    const FontRef& fallback) const {
    const FontRef* found = find_font(element, name);
    return found != nullptr ? *found : fallback;
}

FontRef Properties::get_font(const SkinElement& element, std::u16string_view name,
                             FontRef&& fallback) const {
    if (const FontRef* found = find_font(element, name)) {
        return *found;
    }
    return std::move(fallback);
}
