#include "ce/xml/dom_node.h"

#include "ce/locale/utf8.h"

#include <cstring>

namespace ce {
namespace {

class DomNode final : public DomNodeBase<IXMLDOMNode> {
public:
    using DomNodeBase::DomNodeBase;

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IXMLDOMNode*>(this), id, out, {IID_IXMLDOMNode});
    }
};

class DomChildList final : public ComObject<IXMLDOMNodeList> {
public:
    DomChildList(std::shared_ptr<DomTree> tree, pugi::xml_node parent)
        : tree_(std::move(tree))
        , parent_(parent) {}

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IXMLDOMNodeList*>(this), id, out, {IID_IXMLDOMNodeList});
    }

    HRESULT get_item(LONG index, IXMLDOMNode** item) override {
        if (item == nullptr) {
            return E_POINTER;
        }
        *item = nullptr;
        if (index < 0) {
            return S_FALSE;
        }
        pugi::xml_node child = parent_.first_child();
        for (LONG i = 0; child && i < index; ++i) {
            child = child.next_sibling();
        }
        *item = make_dom_node(tree_, child);
        return *item ? S_OK : S_FALSE;
    }

    HRESULT get_length(LONG* length) override {
        if (length == nullptr) {
            return E_POINTER;
        }
        LONG count = 0;
        for (pugi::xml_node child = parent_.first_child(); child; child = child.next_sibling()) {
            ++count;
        }
        *length = count;
        return S_OK;
    }

private:
    std::shared_ptr<DomTree> tree_;
    pugi::xml_node parent_;
};

class DomAttributeMap final : public ComObject<IXMLDOMNamedNodeMap> {
public:
    DomAttributeMap(std::shared_ptr<DomTree> tree, pugi::xml_node element)
        : tree_(std::move(tree))
        , element_(element) {}

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IXMLDOMNamedNodeMap*>(this), id, out,
                               {IID_IXMLDOMNamedNodeMap});
    }

    HRESULT getNamedItem(BSTR name, IXMLDOMNode** item) override {
        if (item == nullptr) {
            return E_POINTER;
        }
        *item = nullptr;
        const std::string wanted =
            to_utf8(std::u16string_view(name ? name : u"", SysStringLen(name)));
        for (pugi::xml_attribute a = element_.first_attribute(); a; a = a.next_attribute()) {
            if (wanted == a.name()) {
                *item = make_dom_node(tree_, element_, a);
                return S_OK;
            }
        }
        return S_FALSE;
    }

private:
    std::shared_ptr<DomTree> tree_;
    pugi::xml_node element_;
};

HRESULT put_node(IXMLDOMNode** out, IXMLDOMNode* node) {
    if (out == nullptr) {
        if (node != nullptr) {
            node->Release();
        }
        return E_POINTER;
    }
    *out = node;
    return node ? S_OK : S_FALSE;
}

} // namespace

BSTR bstr_of(std::string_view utf8) {
    const std::u16string text = from_utf8(utf8);
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

IXMLDOMNode* make_dom_node(const std::shared_ptr<DomTree>& tree, pugi::xml_node node,
                           pugi::xml_attribute attribute) {
    if (!node) {
        return nullptr;
    }
    return new (std::nothrow) DomNode(tree, node, attribute);
}

HRESULT DomNodeState::name(BSTR* name) const {
    if (name == nullptr) {
        return E_POINTER;
    }
    std::string_view text;
    if (attribute_) {
        text = attribute_.name();
    } else {
        switch (node_.type()) {
        case pugi::node_document:
            text = "#document";
            break;
        case pugi::node_pcdata:
            text = "#text";
            break;
        case pugi::node_cdata:
            text = "#cdata-section";
            break;
        case pugi::node_comment:
            text = "#comment";
            break;
        default: // elements, processing instructions and the declaration ("xml")
            text = node_.name();
            break;
        }
    }
    *name = bstr_of(text);
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT DomNodeState::value(VARIANT* value) const {
    if (value == nullptr) {
        return E_POINTER;
    }
    VariantInit(value);
    const char* text = nullptr;
    if (attribute_) {
        text = attribute_.value();
    } else if (node_.type() == pugi::node_pcdata || node_.type() == pugi::node_cdata ||
               node_.type() == pugi::node_comment || node_.type() == pugi::node_pi) {
        text = node_.value();
    }
    if (text == nullptr) {
        value->vt = VT_NULL;
        return S_FALSE;
    }
    value->bstrVal = bstr_of(text);
    if (value->bstrVal == nullptr) {
        return E_OUTOFMEMORY;
    }
    value->vt = VT_BSTR;
    return S_OK;
}

HRESULT DomNodeState::first_child(IXMLDOMNode** child) const {
    return put_node(child, attribute_ ? nullptr : make_dom_node(tree_, node_.first_child()));
}

HRESULT DomNodeState::next_sibling(IXMLDOMNode** sibling) const {
    return put_node(sibling, attribute_ ? nullptr : make_dom_node(tree_, node_.next_sibling()));
}

HRESULT DomNodeState::child_nodes(IXMLDOMNodeList** children) const {
    if (children == nullptr) {
        return E_POINTER;
    }
    // An attribute's list is empty: the null node has no children.
    *children = new (std::nothrow) DomChildList(tree_, attribute_ ? pugi::xml_node() : node_);
    return *children ? S_OK : E_OUTOFMEMORY;
}

HRESULT DomNodeState::attributes(IXMLDOMNamedNodeMap** attributes) const {
    if (attributes == nullptr) {
        return E_POINTER;
    }
    *attributes = nullptr;
    if (attribute_ || node_.type() != pugi::node_element) {
        return S_FALSE;
    }
    *attributes = new (std::nothrow) DomAttributeMap(tree_, node_);
    return *attributes ? S_OK : E_OUTOFMEMORY;
}

} // namespace ce
