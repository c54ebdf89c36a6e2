/*
 * Reuses the shortcut icon's template for a control-panel applet that is known by its key. The
 * first draw with a model looks the key up and takes over the model's record, so later saves write
 * the key as the model stores it; a key the model does not find stays unchanged in the record. A
 * tap repeats the lookup, whether or not a draw has resolved the picture.
 */
#include "shell/icons/setting_icon.h"

#include "model/system_model.h"
#include "shell/icons/control_panel_start.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"

SettingIcon::SettingIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record) {
    build(store, {u"LinkIcon", u"btnLink"}, show_caption);
    require_child(icon_, button(), u"iconnode");
    caption().set_text(record_.name);
}

bool SettingIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, record_.cpl_key);
}

void SettingIcon::set_edit_mode(bool on) {
    badge()->set_visible(on);
}

bool SettingIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    SystemModel* model = SystemModel::instance();
    if (&clicked != &button() || model == nullptr) {
        return true;
    }
    // Only a key the model's own lookup accepts reaches the control panel, in the form the model
    // stores it; any other opens the control panel without an applet.
    AppletInfo found;
    HICON ignored = nullptr;
    model->setting(found, record_.cpl_key, ignored);
    if (!start_control_panel(found.cpl_key)) {
        icon_->set_hicon(model->application_icon());
    }
    return true;
}

void SettingIcon::draw(const SurfaceView& target, Point offset) {
    Node::draw(target, offset);
    SystemModel* model = SystemModel::instance();
    // Without a model resolved_ stays false, so a later draw tries again.
    if (resolved_ || icon_->has_icon() || model == nullptr) {
        return;
    }
    resolved_ = true;
    AppletInfo found;
    HICON shown = nullptr;
    model->setting(found, record_.cpl_key, shown);
    // found starts out empty, so an empty key here means the lookup found nothing.
    if (!found.cpl_key.empty()) {
        record_ = found;
    } else {
        shown = model->application_icon();
    }
    icon_->set_hicon(shown);
    caption().set_text(record_.name);
}
