#include "platform/xml_helpers.h"

#include "ce/com/co_create_instance.h"

namespace {

// A BSTR owned for the length of one call.
class BstrHolder {
public:
    explicit BstrHolder(std::u16string_view text)
        : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    BstrHolder() = default;
    ~BstrHolder() { SysFreeString(text_); }
    BstrHolder(const BstrHolder&) = delete;
    BstrHolder& operator=(const BstrHolder&) = delete;

    BSTR get() const { return text_; }
    BSTR* put() {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }
    std::u16string_view view() const { return {text_ ? text_ : u"", SysStringLen(text_)}; }

private:
    BSTR text_ = nullptr;
};

} // namespace

ComPtr<IXMLDOMDocument> create_xml_document(REFCLSID class_id, IUnknown* outer, DWORD context) {
    ComPtr<IUnknown> unknown;
    if (FAILED(CoCreateInstance(class_id, outer, context, IID_IUnknown, unknown.put_void())) ||
        !unknown) {
        return {};
    }
    ComPtr<IXMLDOMDocument> document;
    if (FAILED(unknown->QueryInterface(IID_IXMLDOMDocument, document.put_void()))) {
        return {};
    }
    return document;
}

ComPtr<IXMLDOMNode> parse_xml(const std::u16string& text) {
    std::u16string_view rest = text;
    if (rest.size() >= 5 && rest[0] == u'<' && rest[1] == u'?') {
        if (const std::size_t end = rest.find(u"?>"); end != std::u16string_view::npos) {
            rest.remove_prefix(end + 2);
        }
    }
    const ComPtr<IXMLDOMDocument> document =
        create_xml_document(CLSID_DOMDocument, nullptr, CLSCTX_ALL);
    if (!document || FAILED(document->put_async(VARIANT_FALSE)) ||
        FAILED(document->put_resolveExternals(VARIANT_FALSE)) ||
        FAILED(document->put_validateOnParse(VARIANT_FALSE))) {
        return {};
    }
    const BstrHolder source(rest);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (FAILED(document->loadXML(source.get(), &loaded)) || loaded != VARIANT_TRUE) {
        return {};
    }
    ComPtr<IXMLDOMNode> node;
    if (FAILED(document->QueryInterface(IID_IXMLDOMNode, node.put_void()))) {
        return {};
    }
    return node;
}

ComPtr<IXMLDOMNode> xml_child_by_name(const ComPtr<IXMLDOMNode>& node, const std::u16string& name) {
    if (!node) {
        return {};
    }
    ComPtr<IXMLDOMNode> child;
    if (FAILED(node->get_firstChild(child.put()))) {
        return {};
    }
    while (child) {
        BstrHolder child_name;
        if (SUCCEEDED(child->get_nodeName(child_name.put())) && child_name.view() == name) {
            return child;
        }
        ComPtr<IXMLDOMNode> next;
        if (FAILED(child->get_nextSibling(next.put()))) {
            return {};
        }
        child = std::move(next);
    }
    return {};
}

ComPtr<IXMLDOMNode> xml_child_by_index(const ComPtr<IXMLDOMNode>& node, int index) {
    if (!node) {
        return {};
    }
    ComPtr<IXMLDOMNodeList> children;
    if (FAILED(node->get_childNodes(children.put())) || !children) {
        return {};
    }
    ComPtr<IXMLDOMNode> item;
    if (FAILED(children->get_item(index, item.put()))) {
        return {};
    }
    return item;
}

int xml_child_count(const ComPtr<IXMLDOMNode>& node) {
    if (!node) {
        return 0;
    }
    ComPtr<IXMLDOMNodeList> children;
    LONG length = 0;
    if (FAILED(node->get_childNodes(children.put())) || !children ||
        FAILED(children->get_length(&length))) {
        return 0;
    }
    return static_cast<int>(length);
}

bool xml_attribute(const ComPtr<IXMLDOMNode>& node, const std::u16string& name,
                   std::u16string& value) {
    if (!node) {
        return false;
    }
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    if (FAILED(node->get_attributes(attributes.put())) || !attributes) {
        return false;
    }
    const BstrHolder wanted(name);
    ComPtr<IXMLDOMNode> attribute;
    if (FAILED(attributes->getNamedItem(wanted.get(), attribute.put())) || !attribute) {
        return false;
    }
    VARIANT result;
    VariantInit(&result);
    const bool found = SUCCEEDED(attribute->get_nodeValue(&result)) && result.vt == VT_BSTR;
    if (found) {
        value.assign(result.bstrVal ? result.bstrVal : u"", SysStringLen(result.bstrVal));
    }
    VariantClear(&result);
    return found;
}
