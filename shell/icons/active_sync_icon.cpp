#include "shell/icons/active_sync_icon.h"

#include "model/system_model.h"
#include "platform/program_start.h"
#include "shell/icons/start_menu_link.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

ActiveSyncIcon::ActiveSyncIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record) {
    build(store, {u"ActiveSyncIcon", u"btnActiveSync"}, show_caption);
    require_child(indicator_, button(), u"indicator");
    caption().set_text(store.translate(u"ActiveSync"));
    refresh();
}

bool ActiveSyncIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, record_.link_path);
}

bool ActiveSyncIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    SystemModel* model = SystemModel::instance();
    if (&clicked != &button() || model == nullptr || !is_start_menu_link(record_.link_path)) {
        return true;
    }
    std::u16string program;
    model->activesync_path(program);
    execute_file(record_.link_path, program);
    return true;
}

void ActiveSyncIcon::refresh() {
    // The indicator has no listener: its state changes are told to nobody.
    if (SystemModel* model = SystemModel::instance()) {
        indicator_->set_state(model->desktop_connected() ? 1 : 0, false);
    }
}
