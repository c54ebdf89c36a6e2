/*
 * Shows one figure that refresh reads from the model, first at construction and later when the
 * base class answers a state change. The tap goes through the shared control-panel start, which is
 * given the model's member to ask rather than a stored applet.
 */
#include "shell/icons/memory_icon.h"

#include "model/system_model.h"
#include "platform/number_text.h"
#include "platform/wide_text.h"
#include "shell/icons/control_panel_start.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

MemoryIcon::MemoryIcon(Properties& store, const AppletInfo& /*record*/, bool show_caption) {
    build(store, {u"MemoryIcon", u"btnMemory"}, show_caption);
    require_child(physical_, button(), u"phys");
    caption().set_text(store.translate(u"Memory"));
    // Last, because refresh writes to the node bound to physical_ above.
    refresh();
}

bool MemoryIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

bool MemoryIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    if (&clicked == &button()) {
        start_found_applet(&SystemModel::memory_applet);
    }
    return true;
}

void MemoryIcon::refresh() {
    SystemModel* model = SystemModel::instance();
    if (model == nullptr) {
        // Without a model the text stays as it was.
        return;
    }
    double physical = 0.0;
    double virtual_memory = 0.0;
    model->memory_load(physical, virtual_memory);
    // Cut toward zero: 75.6 percent shows as 75.
    const int percent = static_cast<int>(physical * 100.0);
    physical_->set_text(widened(format_int(percent)) + u"%");
}
