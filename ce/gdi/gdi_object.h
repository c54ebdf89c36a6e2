// GDI objects (bitmaps, device contexts, brushes, fonts) and their handles. As with kernel
// objects, every handle lives in one process-wide table, so that a stale or foreign handle is
// refused instead of touched, and an object selected into a device context stays alive while the
// context uses it.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

using HGDIOBJ = void*;

// Object types, as GetObjectType reports them.
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_MEMDC = 10;

namespace ce {

// The base of every kind of GDI object. A kind that can be selected into a device context
// (bitmaps, brushes, fonts) answers its OBJ_ type; SelectObject keeps one object of each type.
class GdiObject {
public:
    virtual ~GdiObject() = default;
    virtual DWORD object_type() const = 0;
};

// Enters the object into the table; the new handle is never null and never reused.
HGDIOBJ insert_gdi_object(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> lookup_gdi_object(HGDIOBJ handle);
// The object as a T, or null when the handle is not open or is another kind of object.
template <class T>
std::shared_ptr<T> gdi_object_as(std::shared_ptr<GdiObject> object) {
    // A final kind is told by its exact type, which is cheaper than a cast's search of the
    // hierarchy and gives the same answer.
    if constexpr (std::is_final_v<T>) {
        if (object == nullptr || typeid(*object) != typeid(T)) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(std::move(object));
    } else {
        return std::dynamic_pointer_cast<T>(std::move(object));
    }
}
template <class T>
std::shared_ptr<T> lookup_gdi_object_as(HGDIOBJ handle) {
    return gdi_object_as<T>(lookup_gdi_object(handle));
}
// Takes the handle out of the table; false for a handle that is not open.
bool remove_gdi_object(HGDIOBJ handle);
// Open GDI handles, for tests that look for leaks. Stock objects are not counted.
std::size_t gdi_object_count();

// Marks a handle as a stock object: DeleteObject leaves it alone.
void mark_stock_object(HGDIOBJ handle);
bool is_stock_object(HGDIOBJ handle);

} // namespace ce

// Deletes a bitmap, brush or font. FALSE for a handle that is not a GDI object or that is a device
// context (DeleteDC frees those). A stock object is not deleted (TRUE). An object that is still
// selected into a device context lives on until the context lets go of it.
BOOL DeleteObject(HGDIOBJ object);
// The OBJ_ type of the object; 0 (ERROR_INVALID_HANDLE) for a handle that is not one.
DWORD GetObjectType(HGDIOBJ object);
