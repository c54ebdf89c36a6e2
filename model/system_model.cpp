#include "model/system_model.h"

#include "ce/kernel/resource_module.h"
#include "ce/user/window_class_resources.h"

SystemModel::SystemModel(HINSTANCE instance)
    : ModelBus(this)
    , module_instance_(instance) {
    application_icon_ =
        IconHolder(LoadIconW(module_instance_, MAKEINTRESOURCEW(application_icon_id)));
}

SystemModel::~SystemModel() = default;

SystemModel* SystemModel::instance() {
    return registered_model();
}
