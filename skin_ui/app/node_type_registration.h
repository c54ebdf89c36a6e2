// One node type in the node-type registry for as long as the object lives: registered when it is
// made, unregistered when it goes. The Application holds one per built-in type, in order, so that
// they leave in the reverse order, also when its construction fails part-way.
#pragma once

#include "skin_ui/node/node_registry.h"

#include <string>
#include <string_view>

class NodeTypeRegistration {
public:
    NodeTypeRegistration(std::u16string_view name, NodeFactory factory);
    ~NodeTypeRegistration();
    NodeTypeRegistration(const NodeTypeRegistration&) = delete;
    NodeTypeRegistration& operator=(const NodeTypeRegistration&) = delete;

private:
    std::u16string name_;
};
