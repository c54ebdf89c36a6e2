#include "shell/icons/control_panel_start.h"

#include "model/system_model.h"
#include "platform/program_start.h"

bool start_control_panel(const std::u16string& key) {
    return execute_file(u"%windows%/ctlpnl.exe", key);
}

void start_found_applet(bool (SystemModel::*finder)(std::u16string&)) {
    SystemModel* model = SystemModel::instance();
    std::u16string key;
    if (model != nullptr && (model->*finder)(key)) {
        start_control_panel(key);
    }
}
