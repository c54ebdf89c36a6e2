/*
 * Keeps a copy of the record and fills it in late: the constructor only builds the nodes, and the
 * first draw derives the name, loads the picture and sets the caption. Starting and icon loading
 * both pass the same Start-menu check on the path. The node shows a bare handle, so owned_icon_
 * has to keep a loaded one alive for as long as it is shown.
 */
#include "shell/icons/link_icon.h"

#include "model/system_model.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/program_start.h"
#include "shell/icons/start_menu_link.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"

LinkIcon::LinkIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record) {
    build(store, {u"LinkIcon", u"btnLink"}, show_caption);
    require_child(icon_, button(), u"iconnode");
    // The caption keeps the skin's text until the first draw names the shortcut.
    record_.type = u"link";
}

bool LinkIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, record_.link_path);
}

void LinkIcon::set_edit_mode(bool on) {
    badge()->set_visible(on);
}

bool LinkIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    if (&clicked == &button() && is_start_menu_link(record_.link_path)) {
        execute_file(record_.link_path, record_.cpl_key);
    }
    return true;
}

HICON LinkIcon::shortcut_icon() {
    SystemModel* model = SystemModel::instance();
    // A path that is not one of the Start menu's shortcuts is never read nor asked for its icon.
    if (model == nullptr || !is_start_menu_link(record_.link_path)) {
        return nullptr;
    }
    model->link_target(record_.target, record_.link_path);
    get_log() << u"link paint exe_path " << record_.target;
    IconHolder loaded(model->load_file_icon(record_.link_path));
    // An icon loaded for a shortcut without a target is dropped too, and draw falls back to the
    // program's icon.
    if (loaded.get() == nullptr || record_.target.empty()) {
        return nullptr; // the loaded handle, if any, goes with `loaded`
    }
    owned_icon_ = std::move(loaded);
    return owned_icon_.get();
}

void LinkIcon::draw(const SurfaceView& target, Point offset) {
    // This runs before Node::draw, so the first paint already has the picture and caption.
    if (!resolved_ && !icon_->has_icon()) {
        resolved_ = true;
        record_.name = get_base_name(record_.link_path);
        get_log() << u"link paint friendly_name " << record_.name;
        HICON shown = nullptr;
        // A shortcut whose base name is exactly "icon" goes straight to the program's icon.
        if (record_.name != u"icon") {
            shown = shortcut_icon();
        }
        if (shown == nullptr) {
            if (const SystemModel* model = SystemModel::instance()) {
                shown = model->application_icon();
            }
        }
        icon_->set_hicon(shown);
        caption().set_text(record_.name);
    }
    Node::draw(target, offset);
}
