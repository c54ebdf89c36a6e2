// The process-wide map from a skin's "type" names to the factories that make their nodes. The
// application registers the built-in types when it is made and removes them when it goes; the
// shell adds its own.
#pragma once

#include "skin_ui/node/node.h"

#include <memory>
#include <string_view>

using NodeFactory = std::unique_ptr<Node> (*)();

// The factory of a node type that is default-constructed.
template <class T>
std::unique_ptr<Node> make_node() {
    return std::make_unique<T>();
}

// Throws zendro::NodeAlreadyRegistered, changing nothing, when the name is taken.
void register_node_type(std::u16string_view name, NodeFactory factory);
// Nothing when the name is not registered.
void unregister_node_type(std::u16string_view name);
// A new node of the type; throws zendro::NodeNotRegistered for a name without a factory.
std::unique_ptr<Node> create_node(std::u16string_view name);
