#include "shell/icons/battery_icon.h"

#include "model/system_model.h"
#include "shell/icons/control_panel_start.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

BatteryIcon::BatteryIcon(Properties& store, const AppletInfo& /*record*/, bool show_caption) {
    build(store, {u"BatteryIcon", u"btnBattery"}, show_caption);
    require_child(level_, button(), u"power_progress");
    caption().set_text(store.translate(u"Battery"));
    refresh();
}

bool BatteryIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

bool BatteryIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    if (&clicked == &button()) {
        start_found_applet(&SystemModel::power_applet);
    }
    return true;
}

void BatteryIcon::refresh() {
    // No battery information reads as 2.55, which the bar shows full.
    if (SystemModel* model = SystemModel::instance()) {
        level_->set_level(model->battery_level());
    }
}
