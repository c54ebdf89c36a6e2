// A process-wide table of objects behind handles: the one place that turns a handle back into its
// object, so that a stale or foreign handle is refused instead of touched. Every call takes the
// table's lock; handles are numbered upwards from a base of the kind's own, 4 apart, and never
// reused within the process. The entries found last are kept at hand: a program works with a few
// handles at a time (a device context and the objects selected into it), and those skip the hash.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace ce {

template <class Object, class Handle = void*>
class HandleTable {
public:
    // The first handle is base + 4; different kinds keep their numbers apart by their bases.
    explicit HandleTable(std::uintptr_t base)
        : next_(base) {}

    // Enters the object and returns its new handle.
    Handle insert(std::shared_ptr<Object> object) {
        std::lock_guard lock(mutex_);
        next_ += 4;
        objects_.emplace(next_, std::move(object));
        return reinterpret_cast<Handle>(next_);
    }

    // The object behind a handle, or null for a handle that is not open.
    std::shared_ptr<Object> lookup(Handle handle) {
        std::lock_guard lock(mutex_);
        const std::uintptr_t key = key_of(handle);
        for (const Entry* entry : recent_) {
            if (entry != nullptr && entry->first == key) {
                return entry->second;
            }
        }
        auto found = objects_.find(key);
        if (found == objects_.end()) {
            return nullptr;
        }
        recent_[next_recent_] = &*found;
        next_recent_ = (next_recent_ + 1) % recent_.size();
        return found->second;
    }

    // Takes the handle out and hands its object back, or null for a handle that is not open. The
    // caller lets go of the object outside the lock, so that its destructor may use the table.
    std::shared_ptr<Object> remove(Handle handle) {
        std::lock_guard lock(mutex_);
        auto found = objects_.find(key_of(handle));
        if (found == objects_.end()) {
            return nullptr;
        }
        for (const Entry*& entry : recent_) {
            if (entry == &*found) {
                entry = nullptr;
            }
        }
        auto object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

    // The number of open handles.
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return objects_.size();
    }

private:
    static std::uintptr_t key_of(Handle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

    using Map = std::unordered_map<std::uintptr_t, std::shared_ptr<Object>>;
    using Entry = typename Map::value_type;

    std::mutex mutex_;
    std::uintptr_t next_;
    Map objects_;
    // Entries of objects_, which stay where they are until erased, rehashing or not.
    std::array<const Entry*, 4> recent_{};
    std::size_t next_recent_ = 0;
};

} // namespace ce
