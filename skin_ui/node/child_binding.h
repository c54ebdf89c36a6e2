// How forms fetch their named nodes after loading a template. A node that is missing, or that is
// not of the type asked for, is NodeNotFound for the required lookups and false for bind_button:
// a skin can never make a form use a node as something it is not.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/node.h"
#include "skin_ui/node/skin_tree_errors.h"

#include <concepts>
#include <string>
#include <string_view>

// The button family: nodes that keep a ButtonListener.
template <class T>
concept ListenedButton = std::derived_from<T, Node> && requires(T& node, ButtonListener* l) {
    node.set_listener(l);
};

// The child of that name under the parent (direct children first, then depth first) as a T.
template <class T>
T* find_child_as(const Node& parent, std::u16string_view name) {
    return dynamic_cast<T*>(parent.find_child(name));
}

// Stores the child and gives it the geometry listener (null allowed); throws zendro::NodeNotFound
// (parent id, name) when there is no such child of type T.
template <class T>
void require_child(T*& out, const Node& parent, std::u16string_view name,
                   NodeListener* listener = nullptr) {
    T* found = find_child_as<T>(parent, name);
    if (found == nullptr) {
        throw zendro::NodeNotFound{parent.id(), std::u16string(name)};
    }
    out = found;
    found->set_geometry_listener(listener);
}

// Stores the button and makes the listener both its button listener and its geometry listener;
// false, leaving out untouched, when there is no such button.
template <ListenedButton T>
bool bind_button(T*& out, const Node& parent, std::u16string_view name, ButtonListener* listener) {
    T* found = find_child_as<T>(parent, name);
    if (found == nullptr) {
        return false;
    }
    out = found;
    found->set_geometry_listener(listener);
    found->set_listener(listener);
    return true;
}

// bind_button, throwing zendro::NodeNotFound (parent id, name) when there is no such button.
template <ListenedButton T>
void require_button(T*& out, const Node& parent, std::u16string_view name,
                    ButtonListener* listener) {
    if (!bind_button(out, parent, name, listener)) {
        throw zendro::NodeNotFound{parent.id(), std::u16string(name)};
    }
}

// A form filled from its template; throws zendro::NodeNotFoundInSkin (name) when the skin lacks
// it.
inline void require_template(Node& form, Properties& properties, std::u16string_view name) {
    if (!form.load_named(properties, name)) {
        throw zendro::NodeNotFoundInSkin{std::u16string(name)};
    }
}
