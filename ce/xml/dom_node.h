// The document object model's nodes on a pugixml tree. Every node object keeps the tree it belongs
// to alive, so that nodes outlive their document's interface and a reload of the document.
#pragma once

#include "ce/com/com_object.h"
#include "ce/xml/xml_dom.h"

#include <pugixml.hpp>

#include <memory>
#include <string_view>

namespace ce {

struct DomTree {
    pugi::xml_document document;
};

BSTR bstr_of(std::string_view utf8);

// The operations of IXMLDOMNode for a node of the tree or one of its attributes.
class DomNodeState {
public:
    DomNodeState(std::shared_ptr<DomTree> tree, pugi::xml_node node,
                 pugi::xml_attribute attribute = {})
        : tree_(std::move(tree))
        , node_(node)
        , attribute_(attribute) {}

    HRESULT name(BSTR* name) const;
    HRESULT value(VARIANT* value) const;
    HRESULT first_child(IXMLDOMNode** child) const;
    HRESULT next_sibling(IXMLDOMNode** sibling) const;
    HRESULT child_nodes(IXMLDOMNodeList** children) const;
    HRESULT attributes(IXMLDOMNamedNodeMap** attributes) const;

protected:
    std::shared_ptr<DomTree> tree_;
    pugi::xml_node node_;
    pugi::xml_attribute attribute_;
};

template <class Interface>
class DomNodeBase : public ComObject<Interface>, protected DomNodeState {
public:
    using DomNodeState::DomNodeState;

    HRESULT get_nodeName(BSTR* name) override { return DomNodeState::name(name); }
    HRESULT get_nodeValue(VARIANT* value) override { return DomNodeState::value(value); }
    HRESULT get_firstChild(IXMLDOMNode** child) override { return first_child(child); }
    HRESULT get_nextSibling(IXMLDOMNode** sibling) override { return next_sibling(sibling); }
    HRESULT get_childNodes(IXMLDOMNodeList** children) override { return child_nodes(children); }
    HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override {
        return DomNodeState::attributes(attributes);
    }
};

// A new node object for `node` (or its attribute), or null for an empty node.
IXMLDOMNode* make_dom_node(const std::shared_ptr<DomTree>& tree, pugi::xml_node node,
                           pugi::xml_attribute attribute = {});

} // namespace ce
