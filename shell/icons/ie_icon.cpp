/*
 * Starts the shortcut of its record with the browser path that the model reports, and labels the
 * button with the shortcut's translated name. The record copied at construction supplies the
 * caption, the started path and the saved parameter alike.
 */
#include "shell/icons/ie_icon.h"

#include "model/system_model.h"
#include "platform/paths.h"
#include "platform/program_start.h"
#include "shell/icons/start_menu_link.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

IEIcon::IEIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record) {
    build(store, {u"IEIcon", u"btnIE"}, show_caption);
    caption().set_text(store.translate(get_base_name(record_.link_path)));
}

bool IEIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, record_.link_path);
}

void IEIcon::set_edit_mode(bool on) {
    badge()->set_visible(on);
}

bool IEIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    SystemModel* model = SystemModel::instance();
    // A click on another node, a missing model or a refused path starts nothing, yet returns true
    // like a normal tap.
    if (&clicked != &button() || model == nullptr || !is_start_menu_link(record_.link_path)) {
        return true;
    }
    std::u16string program;
    model->browser_path(program);
    execute_file(record_.link_path, program);
    return true;
}
