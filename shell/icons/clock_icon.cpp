#include "shell/icons/clock_icon.h"

#include "model/system_model.h"
#include "platform/date_time.h"
#include "shell/icons/control_panel_start.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

ClockIcon::ClockIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record) {
    build(store, {u"ClockIcon", u"btnClock"}, show_caption);
    require_child(time_, button(), u"time");
    caption().set_text(store.translate(u"Clock"));
    refresh();
}

bool ClockIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

bool ClockIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    if (&clicked == &button()) {
        start_found_applet(&SystemModel::clock_applet);
    }
    return true;
}

void ClockIcon::refresh() {
    time_->set_text(DateTime::now().time_text());
}
