#include "shell/icons/email_icon.h"

#include "model/system_model.h"
#include "platform/program_start.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

EmailIcon::EmailIcon(Properties& store, const AppletInfo& /*record*/, bool show_caption) {
    build(store, {u"EmailIcon", u"btnEmail"}, show_caption);
    indicator_.bind(*this);
    caption().set_text(store.translate(u"Email"));
    refresh();
}

bool EmailIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

void EmailIcon::refresh() {
    if (SystemModel* model = SystemModel::instance()) {
        indicator_.show(model->unread_email_count());
    }
}

bool EmailIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    if (&clicked == &button()) {
        execute_file(u"%windows%/Tmail.exe", std::u16string());
    }
    return true;
}
