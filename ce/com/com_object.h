// The reference counting of the device's own component objects.
#pragma once

#include "ce/com/unknown.h"

#include <atomic>
#include <initializer_list>

namespace ce {

// The reference count of one object; the last Release frees it.
template <class Interface>
class ComObject : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

// Hands out `object` through `out` when `id` is one of the interfaces in `ids`, IUnknown always.
template <class Object>
HRESULT query_interface(Object* object, REFIID id, void** out, std::initializer_list<IID> ids) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    bool known = id == IID_IUnknown;
    for (const IID& other : ids) {
        known |= id == other;
    }
    if (!known) {
        return E_NOINTERFACE;
    }
    object->AddRef();
    *out = object;
    return S_OK;
}

} // namespace ce
