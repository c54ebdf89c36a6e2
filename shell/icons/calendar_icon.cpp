#include "shell/icons/calendar_icon.h"

#include "model/system_model.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/program_start.h"
#include "platform/wide_text.h"
#include "shell/icons/start_menu_link.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

CalendarIcon::CalendarIcon(Properties& store, const AppletInfo& record, bool show_caption)
    : record_(record)
    , store_(store) {
    build(store, {u"CalendarIcon", u"btnCalendar"}, show_caption);
    require_child(day_of_week_, button(), u"dayofweek");
    require_child(day_, button(), u"day");
    record_.type = u"calendar";
    // The shortcut's own name, in every language.
    caption().set_text(get_base_name(record_.link_path));
    refresh();
}

bool CalendarIcon::save(OutputStream& output, std::int32_t page) {
    return write_record(output, page, type_word, record_.link_path);
}

bool CalendarIcon::on_click(Node& clicked, const ButtonClick& /*click*/) {
    SystemModel* model = SystemModel::instance();
    if (&clicked != &button() || model == nullptr || !is_start_menu_link(record_.link_path)) {
        return true;
    }
    std::u16string program;
    model->calendar_path(program);
    execute_file(record_.link_path, program);
    return true;
}

void CalendarIcon::refresh() {
    today_ = DateTime::now();
    if (SystemModel* model = SystemModel::instance()) {
        day_of_week_->set_text(
            store_.translate(u"DAY_OF_WEEK_" + widened(format_int(model->day_of_week()))));
    }
    day_->set_text(today_.day_text());
}
