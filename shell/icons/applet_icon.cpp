#include "shell/icons/applet_icon.h"

#include "platform/binary_records.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"

void AppletIcon::build(Properties& store, const Template& parts, bool show_caption) {
    require_template(*this, store, parts.name);
    require_button(button_, *this, parts.button, this);
    require_child(caption_, *button_, u"text");
    if (parts.has_badge) {
        require_child(badge_, *this, u"delete");
    }
    caption_->set_visible(show_caption);
    if (badge_ != nullptr) {
        badge_->set_visible(false);
    }
}

Point AppletIcon::tap_point() const {
    const Point half = divide_point(size(), 2.0);
    return {static_cast<int>(position.x) + half.x, static_cast<int>(position.y) + half.y};
}

bool AppletIcon::write_record(OutputStream& output, std::int32_t page, std::u16string_view word,
                              const std::u16string& parameter) {
    return write_int(output, page, 4) && write_wstring(output, std::u16string(word)) &&
           write_wstring(output, parameter);
}
