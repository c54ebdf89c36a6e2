#include "ce/gdi/gdi_object.h"

#include "ce/gdi/device_context.h"
#include "ce/kernel/handle_table.h"
#include "ce/kernel/last_error.h"

#include <mutex>
#include <unordered_set>

namespace ce {
namespace {

// The GDI handles, and among them the stock objects, which stay in the table for good.
class GdiTable {
public:
    HandleTable<GdiObject, HGDIOBJ> handles{gdi_handle_base};

    std::size_t size_without_stock() {
        std::lock_guard lock(stock_mutex_);
        return handles.size() - stock_.size();
    }

    void mark_stock(HGDIOBJ handle) {
        std::lock_guard lock(stock_mutex_);
        if (handles.lookup(handle)) {
            stock_.insert(handle);
        }
    }

    bool is_stock(HGDIOBJ handle) {
        std::lock_guard lock(stock_mutex_);
        return stock_.contains(handle);
    }

private:
    // Apart from the kernel handles' numbers, so that one kind is never taken for the other.
    static constexpr std::uintptr_t gdi_handle_base = 0x40000000;

    std::mutex stock_mutex_; // taken before the table's own lock, never after
    std::unordered_set<HGDIOBJ> stock_;
};

GdiTable& gdi_table() {
    static GdiTable table;
    return table;
}

} // namespace

HGDIOBJ insert_gdi_object(std::shared_ptr<GdiObject> object) {
    return gdi_table().handles.insert(std::move(object));
}

std::shared_ptr<GdiObject> lookup_gdi_object(HGDIOBJ handle) {
    return gdi_table().handles.lookup(handle);
}

bool remove_gdi_object(HGDIOBJ handle) {
    // Destroyed outside the table's lock: a device context lets go of its objects then.
    auto object = gdi_table().handles.remove(handle);
    return object != nullptr;
}

std::size_t gdi_object_count() {
    return gdi_table().size_without_stock();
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
    if (!found || std::dynamic_pointer_cast<ce::DeviceContext>(found)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (ce::is_stock_object(object)) {
        return TRUE;
    }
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
