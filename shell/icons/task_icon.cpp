/*
 * Sends one event on the model's bus at a tap, with the tap point for whoever shows the running
 * tasks.
 */
#include "shell/icons/task_icon.h"

#include "model/model_event.h"
#include "model/system_model.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

TaskIcon::TaskIcon(Properties& store, const AppletInfo& /*record*/, bool show_caption) {
    build(store, {u"TaskIcon", u"btnTask", false}, show_caption);
    caption().set_text(store.translate(u"Running"));
}

bool TaskIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

// Built, like the Plus icon, without a badge, so edit mode changes nothing.
void TaskIcon::set_edit_mode(bool /*on*/) {}

bool TaskIcon::on_click(Node& /*button*/, const ButtonClick& /*click*/) {
    ModelEvent event{ModelFlag::show_tasks};
    event.point = tap_point();
    if (SystemModel* model = SystemModel::instance()) {
        model->notify(event);
    }
    return true;
}
