/*
 * Gives out numeric handles for shared GDI objects and finds or deletes the objects by them. One
 * table serves the whole process; each of its methods takes the mutex by itself, so two calls in a
 * row are not one atomic step. A lookup returns a shared pointer, which keeps the object alive
 * even if another thread removes its handle meanwhile. DeleteObject reports success for stock
 * objects but leaves them in the table.
 */
#include "ce/core/gdi_object.h"

#include "ce/core/device_context.h"
#include "ce/core/last_error.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace ce {
namespace {

class GdiTable {
public:
    HGDIOBJ insert(std::shared_ptr<GdiObject> object) {
        std::lock_guard lock(mutex_);
        // Raised before use, so the first handle is 0x40000004 and the next 0x40000008.
        next_ += 4;
        objects_.emplace(next_, std::move(object));
        return reinterpret_cast<HGDIOBJ>(next_);
    }

    std::shared_ptr<GdiObject> lookup(HGDIOBJ handle) {
        std::lock_guard lock(mutex_);
        auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == objects_.end() ? nullptr : found->second;
    }

    std::shared_ptr<GdiObject> remove(HGDIOBJ handle) {
        std::lock_guard lock(mutex_);
        auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == objects_.end()) {
            return nullptr;
        }
        // Moved out before the erase, so that the object is not destroyed under the mutex; a
        // destructor that came back to the table would try to lock it twice.
        auto object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

    std::size_t size() {
        std::lock_guard lock(mutex_);
        return objects_.size() - stock_.size();
    }

    void mark_stock(HGDIOBJ handle) {
        std::lock_guard lock(mutex_);
        const auto key = reinterpret_cast<std::uintptr_t>(handle);
        // Only handles in the table are marked, as size subtracts the two counts: 10 objects, 4 of
        // them stock, give 6.
        if (objects_.contains(key)) {
            stock_.insert(key);
        }
    }

    bool is_stock(HGDIOBJ handle) {
        std::lock_guard lock(mutex_);
        return stock_.contains(reinterpret_cast<std::uintptr_t>(handle));
    }

private:
    std::mutex mutex_;
    // Apart from the kernel handles' numbers, so that one kind is never taken for the other.
    std::uintptr_t next_ = 0x40000000;
    std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects_;
    // Handles of stock objects, which stay in the table for good.
    std::unordered_set<std::uintptr_t> stock_;
};

GdiTable& gdi_table() {
    static GdiTable table;
    return table;
}

} // namespace

HGDIOBJ insert_gdi_object(std::shared_ptr<GdiObject> object) {
    return gdi_table().insert(std::move(object));
}

std::shared_ptr<GdiObject> lookup_gdi_object(HGDIOBJ handle) {
    return gdi_table().lookup(handle);
}

bool remove_gdi_object(HGDIOBJ handle) {
    // Destroyed outside the table's lock: a device context lets go of its objects then.
    auto object = gdi_table().remove(handle);
    return object != nullptr;
}

std::size_t gdi_object_count() {
    return gdi_table().size();
}

void mark_stock_object(HGDIOBJ handle) {
    gdi_table().mark_stock(handle);
}

bool is_stock_object(HGDIOBJ handle) {
    return gdi_table().is_stock(handle);
}

} // namespace ce

BOOL DeleteObject(HGDIOBJ object) {
    auto found = ce::lookup_gdi_object(object);
    // A device context is refused here just like an unknown handle.
    if (!found || std::dynamic_pointer_cast<ce::DeviceContext>(found)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (ce::is_stock_object(object)) {
        return TRUE;
    }
    // FALSE here means that another thread removed the handle after the lookup.
    return ce::remove_gdi_object(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
    auto found = ce::lookup_gdi_object(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return found->object_type();
}
