#include "shell/forms/applet_item.h"

#include "model/system_model.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/text_node.h"

int applet_image_index(const std::u16string& type) {
    static const char16_t* const types[] = {u"phone", u"email", u"sms",    u"camera",
                                            u"ie",    u"clock", u"profile"};
    for (int i = 0; i < 7; ++i) {
        if (type == types[i]) {
            return i;
        }
    }
    return -1;
}

AppletItem::AppletItem(Properties& store, const AppletInfo& item, const std::vector<bool>& ticks)
    : ticks_(ticks) {
    require_template(*this, store, u"AppletItem");
    require_child(icon_node_, *this, u"iconnode");
    require_child(name_, *this, u"name");
    require_child(checked_, *this, u"checked");
    require_child(image_, *this, u"image");

    std::u16string key;
    if (item.type == u"link") {
        key = item.link_path;
    } else if (item.type == u"setting") {
        key = item.cpl_key;
    }
    SystemModel* model = SystemModel::instance();
    if (!key.empty()) {
        if (model != nullptr) {
            icon_ = model->cached_icon(key);
            if (icon_ == nullptr) {
                icon_ = model->add_file_icon(key);
            }
        }
        icon_node_->set_hicon(icon_);
    } else {
        icon_node_->set_visible(false);
        int n = applet_image_index(item.type);
        if (n != -1) {
            if (item.type == u"profile") {
                n = 6 + (model != nullptr ? model->sound_mode() : 0);
            }
            require_child(chosen_, *this,
                          u"image" + std::u16string(1, static_cast<char16_t>(u'0' + n)));
            image_->set_picture(chosen_->picture());
        }
    }
    name_->set_text(item.name);
}

void AppletItem::fill(VListNode& /*list*/, bool /*first_time*/) {
    checked_->set_visible(index >= 0 && static_cast<std::size_t>(index) < ticks_.size() &&
                          ticks_[index]);
}
