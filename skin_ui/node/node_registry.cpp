#include "skin_ui/node/node_registry.h"

#include "skin_ui/node/skin_tree_errors.h"

#include <functional>
#include <map>
#include <string>

namespace {

using Registry = std::map<std::u16string, NodeFactory, std::less<>>;

// Made on first use, so registration works from any point of start-up, and kept to the end.
Registry& registry() {
    static Registry types;
    return types;
}

} // namespace

void register_node_type(std::u16string_view name, NodeFactory factory) {
    if (!registry().emplace(std::u16string(name), factory).second) {
        throw zendro::NodeAlreadyRegistered{std::u16string(name)};
    }
}

void unregister_node_type(std::u16string_view name) {
    Registry& types = registry();
    if (const auto it = types.find(name); it != types.end()) {
        types.erase(it);
    }
}

std::unique_ptr<Node> create_node(std::u16string_view name) {
    const Registry& types = registry();
    const auto it = types.find(name);
    if (it == types.end()) {
        throw zendro::NodeNotRegistered{std::u16string(name)};
    }
    return it->second();
}
