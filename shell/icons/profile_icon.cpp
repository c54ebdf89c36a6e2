#include "shell/icons/profile_icon.h"

#include "model/model_event.h"
#include "model/system_model.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

ProfileIcon::ProfileIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record) {
    build(store, {u"ProfileIcon", u"btnProfile"}, show_caption);
    require_child(indicator_, button(), u"indicator");
    caption().set_text(store.translate(u"Profile"));
    refresh();
}

bool ProfileIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, std::u16string());
}

bool ProfileIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    SystemModel* model = SystemModel::instance();
    if (&clicked == &button() && model != nullptr) {
        model->notify(ModelEvent{ModelFlag::show_profile_menu});
    }
    return true;
}

void ProfileIcon::refresh() {
    // A skin whose indicator has fewer states than the modes keeps the state it shows: the
    // multinode ignores an index it does not have.
    if (SystemModel* model = SystemModel::instance()) {
        indicator_->set_state(model->sound_mode(), false);
    }
}
