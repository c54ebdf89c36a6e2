#include "skin_ui/node/node_listener.h"

void NodeListener::on_width_changed(Node& /*node*/, int /*width*/) {}

void NodeListener::on_height_changed(Node& /*node*/, int /*height*/) {}
