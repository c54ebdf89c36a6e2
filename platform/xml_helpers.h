// XML on the platform's DOM component: parse a text into a document, and from a node take a child
// by name or position, count the children and read an attribute. Nothing throws: failures give a
// null node, 0 or false. COM must have been joined on the calling thread.
#pragma once

#include "ce/com/unknown.h"
#include "ce/xml/xml_dom.h"
#include "platform/com_ptr.h"

#include <string>

// CoCreateInstance (class, outer, context) for IUnknown, then its IXMLDOMDocument.
ComPtr<IXMLDOMDocument> create_xml_document(REFCLSID class_id, IUnknown* outer, DWORD context);
// The document node of the text; a leading XML declaration is passed over (when the text has at
// least 5 characters). Never resolves externals or validates.
ComPtr<IXMLDOMNode> parse_xml(const std::u16string& text);
// The first child of exactly that name (case-sensitive).
ComPtr<IXMLDOMNode> xml_child_by_name(const ComPtr<IXMLDOMNode>& node, const std::u16string& name);
ComPtr<IXMLDOMNode> xml_child_by_index(const ComPtr<IXMLDOMNode>& node, int index);
int xml_child_count(const ComPtr<IXMLDOMNode>& node);
// False, value unchanged, for a null node, a missing attribute or a failed call.
bool xml_attribute(const ComPtr<IXMLDOMNode>& node, const std::u16string& name,
                   std::u16string& value);
