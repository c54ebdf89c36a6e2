/*
 * Shows the unread message count from the model and picks the messaging program at the moment of
 * the tap. The count is read at construction and again at each reported state change.
 */
#include "shell/icons/sms_icon.h"

#include "model/system_model.h"
#include "platform/program_start.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

SmsIcon::SmsIcon(Properties& store, const AppletInfo& /*record*/, bool show_caption) {
    build(store, {u"SmsIcon", u"btnSms"}, show_caption);
    // Bound first: refresh below shows its count through the indicator.
    indicator_.bind(*this);
    caption().set_text(store.translate(u"Sms"));
    refresh();
}

bool SmsIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

void SmsIcon::refresh() {
    if (SystemModel* model = SystemModel::instance()) {
        indicator_.show(model->unread_sms_count());
    }
}

bool SmsIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    if (&clicked != &button()) {
        return true;
    }
    std::u16string chat;
    // A hit fills chat with the path to start.
    if (find_installed_file(u"TALO Parleo", u"Parleo.exe", chat)) {
        execute_file(chat, std::u16string());
    } else {
        execute_file(u"%windows%/Tmail.exe", u"-service \"SMS\"");
    }
    return true;
}
