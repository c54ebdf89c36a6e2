#include "model/system_model.h"

#include "ce/kernel/resource_module.h"
#include "ce/user/window_class_resources.h"
#include "platform/log.h"

SystemModel::SystemModel(HINSTANCE instance)
    : ModelBus(this)
    , LineManager(instance)
    , module_instance_(instance) {
    application_icon_ =
        IconHolder(LoadIconW(module_instance_, MAKEINTRESOURCEW(application_icon_id)));
}

SystemModel::~SystemModel() = default;

SystemModel* SystemModel::instance() {
    return registered_model();
}

void SystemModel::on_caller_id(TelephoneLine& line, const std::u16string& /*number*/) {
    get_log() << u"SystemModel::on_caller_id call=" << (line.call_handle() != 0) << u"\n";
}
