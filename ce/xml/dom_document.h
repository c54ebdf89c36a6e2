// The device's XML document class (CLSID_DOMDocument) on pugixml, made by CoCreateInstance.
#pragma once

#include "ce/xml/xml_dom.h"

namespace ce {

// A new, empty document asked for interface `id`.
HRESULT create_dom_document(REFIID id, void** object);

} // namespace ce
