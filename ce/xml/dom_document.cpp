#include "ce/xml/dom_document.h"

#include "ce/xml/dom_node.h"

#include <new>

namespace ce {
namespace {

// Comments, processing instructions and the declaration are nodes as in any DOM; a DOCTYPE is
// not parsed at all (pugixml skips it and never expands an entity other than the predefined
// ones and character references).
constexpr unsigned parse_options =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

// Exactly one root element and no text beside it.
bool has_one_root(const pugi::xml_document& document) {
    int elements = 0;
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            ++elements;
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            return false;
        }
    }
    return elements == 1;
}

class DomDocument final : public DomNodeBase<IXMLDOMDocument> {
public:
    DomDocument()
        : DomNodeBase(std::make_shared<DomTree>(), {}) {
        node_ = tree_->document;
    }

    HRESULT QueryInterface(REFIID id, void** out) override {
        return query_interface(static_cast<IXMLDOMDocument*>(this), id, out,
                               {IID_IXMLDOMDocument, IID_IXMLDOMNode});
    }

    HRESULT put_async(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_resolveExternals(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_validateOnParse(VARIANT_BOOL) override { return S_OK; }

    HRESULT loadXML(BSTR text, VARIANT_BOOL* success) override {
        if (success == nullptr) {
            return E_POINTER;
        }
        // Nodes handed out earlier keep the old tree.
        auto tree = std::make_shared<DomTree>();
        const UINT length = SysStringLen(text);
        const pugi::xml_parse_result result =
            length == 0 ? pugi::xml_parse_result()
                        : tree->document.load_buffer(text, length * sizeof(OLECHAR), parse_options,
                                                     pugi::encoding_utf16_le);
        const bool loaded = length != 0 && result && has_one_root(tree->document);
        if (!loaded) {
            tree = std::make_shared<DomTree>();
        }
        tree_ = std::move(tree);
        node_ = tree_->document;
        *success = loaded ? VARIANT_TRUE : VARIANT_FALSE;
        return loaded ? S_OK : S_FALSE;
    }
};

} // namespace

HRESULT create_dom_document(REFIID id, void** object) {
    auto* document = new (std::nothrow) DomDocument();
    if (document == nullptr) {
        return E_OUTOFMEMORY;
    }
    const HRESULT result = document->QueryInterface(id, object);
    document->Release();
    return result;
}

} // namespace ce
