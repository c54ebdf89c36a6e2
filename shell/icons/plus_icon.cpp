/*
 * Turns a tap into a single event on the model's bus, so the icon needs no link to the menu or the
 * form that shows it.
 */
#include "shell/icons/plus_icon.h"

#include "model/model_event.h"
#include "model/system_model.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

PlusIcon::PlusIcon(Properties& store, const AppletInfo& /*record*/, bool show_caption) {
    build(store, {u"PlusIcon", u"btnPlus", false}, show_caption);
    caption().set_text(store.translate(u"Menu"));
}

bool PlusIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

void PlusIcon::set_edit_mode(bool /*on*/) {}

// Without a model the event is dropped, and the click still returns true.
bool PlusIcon::on_click(Node& /*button*/, const ButtonClick& /*click*/) {
    ModelEvent event{ModelFlag::show_plus_menu};
    event.point = tap_point();
    if (SystemModel* model = SystemModel::instance()) {
        model->notify(event);
    }
    return true;
}
