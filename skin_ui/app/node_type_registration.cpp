#include "skin_ui/app/node_type_registration.h"

NodeTypeRegistration::NodeTypeRegistration(std::u16string_view name, NodeFactory factory)
    : name_(name) {
    register_node_type(name_, factory);
}

NodeTypeRegistration::~NodeTypeRegistration() {
    unregister_node_type(name_);
}
