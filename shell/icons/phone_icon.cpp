/*
 * Shows the model's count of missed calls on an indicator and starts the phone program at a tap.
 * The count is read at construction and again at each reported state change.
 */
#include "shell/icons/phone_icon.h"

#include "model/system_model.h"
#include "platform/program_start.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

PhoneIcon::PhoneIcon(Properties& store, const AppletInfo& /*record*/, bool show_caption) {
    build(store, {u"PhoneIcon", u"btnPhone"}, show_caption);
    // The indicator must be bound before refresh shows a count on it.
    indicator_.bind(*this);
    caption().set_text(store.translate(u"Phone"));
    refresh();
}

bool PhoneIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

void PhoneIcon::refresh() {
    if (SystemModel* model = SystemModel::instance()) {
        indicator_.show(model->missed_call_count());
    }
}

bool PhoneIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    if (&clicked == &button()) {
        execute_file(u"%windows%/cprog.exe", std::u16string());
    }
    return true;
}
