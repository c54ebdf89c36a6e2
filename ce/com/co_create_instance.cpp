#include "ce/com/co_create_instance.h"

#include "ce/com/com.h"
#include "ce/xml/dom_document.h"

HRESULT CoCreateInstance(REFCLSID class_id, IUnknown* outer, DWORD context, REFIID id,
                         LPVOID* object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (!ce::com_joined()) {
        return CO_E_NOTINITIALIZED;
    }
    if (class_id != CLSID_DOMDocument || (context & CLSCTX_INPROC_SERVER) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    return ce::create_dom_document(id, object);
}
