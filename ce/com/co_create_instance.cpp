/*
 * Matches the class id against three built-in classes and hands the request to that class's create
 * function, whose result is returned unchanged.
 */
#include "ce/com/co_create_instance.h"

#include "ce/com/com.h"
#include "ce/contacts/pocket_outlook.h"
#include "ce/imaging/imaging.h"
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
    HRESULT (*create)(REFIID, void**) = nullptr;
    if (class_id == CLSID_DOMDocument) {
        create = ce::create_dom_document;
    } else if (class_id == CLSID_Application) {
        create = ce::create_pocket_outlook_app;
    } else if (class_id == CLSID_ImagingFactory) {
        create = ce::create_imaging_factory;
    }
    // The context is a bit mask: CLSCTX_ALL (0x17) passes because it contains 0x1, while
    // CLSCTX_LOCAL_SERVER (0x4) alone is refused even for a known class.
    if (create == nullptr || (context & CLSCTX_INPROC_SERVER) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    return create(id, object);
}
