// The XML document object model as the device's XML component offers it: a document parsed from
// a string, and its nodes, child lists and attribute maps, each a reference-counted interface.
// Calls that find nothing (no first child, no such item or attribute) return S_FALSE and a null
// node. Names and values are BSTRs the caller frees.
#pragma once

#include "ce/com/unknown.h"
#include "ce/xml/bstr.h"
#include "ce/xml/variant.h"

// {2933BF90-7B36-11D2-B20E-00C04F983E60}
inline constexpr CLSID CLSID_DOMDocument = {
    0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
// {2933BF80-7B36-11D2-B20E-00C04F983E60}
inline constexpr IID IID_IXMLDOMNode = {
    0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
// {2933BF81-7B36-11D2-B20E-00C04F983E60}
inline constexpr IID IID_IXMLDOMDocument = {
    0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
// {2933BF82-7B36-11D2-B20E-00C04F983E60}
inline constexpr IID IID_IXMLDOMNodeList = {
    0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
// {2933BF83-7B36-11D2-B20E-00C04F983E60}
inline constexpr IID IID_IXMLDOMNamedNodeMap = {
    0x2933BF83, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;

class IXMLDOMNode : public IUnknown {
public:
    // The element's or attribute's name, or "#document", "#text", "#cdata-section", "#comment",
    // a processing instruction's target.
    virtual HRESULT get_nodeName(BSTR* name) = 0;
    // A string for attributes, text, comments and processing instructions; VT_NULL otherwise.
    virtual HRESULT get_nodeValue(VARIANT* value) = 0;
    virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
    virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
    // The list follows later changes of the children.
    virtual HRESULT get_childNodes(IXMLDOMNodeList** children) = 0;
    // The attributes of an element; S_FALSE and null for other nodes.
    virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;

protected:
    ~IXMLDOMNode() = default;
};

class IXMLDOMNodeList : public IUnknown {
public:
    virtual HRESULT get_item(LONG index, IXMLDOMNode** item) = 0;
    virtual HRESULT get_length(LONG* length) = 0;

protected:
    ~IXMLDOMNodeList() = default;
};

class IXMLDOMNamedNodeMap : public IUnknown {
public:
    // The attribute of that exact name.
    virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** item) = 0;

protected:
    ~IXMLDOMNamedNodeMap() = default;
};

// A document never reads a document type definition and never fetches or expands an external or
// declared entity: a DOCTYPE is passed over, and references to entities it declares stay in the
// text as written. Loading is always synchronous and never validates.
class IXMLDOMDocument : public IXMLDOMNode {
public:
    virtual HRESULT put_async(VARIANT_BOOL async) = 0;
    virtual HRESULT put_resolveExternals(VARIANT_BOOL resolve) = 0;
    virtual HRESULT put_validateOnParse(VARIANT_BOOL validate) = 0;
    // Replaces the document by the text's; `success` is VARIANT_FALSE (and the document empty)
    // for a text that is not well-formed or has not exactly one root element.
    virtual HRESULT loadXML(BSTR text, VARIANT_BOOL* success) = 0;

protected:
    ~IXMLDOMDocument() = default;
};
