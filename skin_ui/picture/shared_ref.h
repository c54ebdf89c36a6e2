// A reference-counted handle: the object and a count on the heap that every copy shares. Copies
// may be made and dropped on any thread (the count changes by interlocked operations); the last
// copy to go destroys the object and frees the count. An empty handle (null count) has no object.
#pragma once

#include "platform/interlocked.h"

#include <memory>
#include <utility>

template <class T>
class SharedRef {
public:
    SharedRef() = default;

    // Takes the object over with a count of 1; a null object gives an empty handle.
    explicit SharedRef(std::unique_ptr<T> object) {
        if (object) {
            // The count is made first, so that its failure cannot lose the object.
            count_ = new LONG(1);
            object_ = object.release();
        }
    }

    SharedRef(const SharedRef& other) noexcept
        : object_(other.object_)
        , count_(other.count_) {
        if (count_ != nullptr) {
            interlocked_increment(count_);
        }
    }

    SharedRef(SharedRef&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
        , count_(std::exchange(other.count_, nullptr)) {}

    // The new value's reference is taken before the old one is released, so that assigning a
    // handle to itself (or to a copy of itself) never destroys the object.
    SharedRef& operator=(const SharedRef& other) noexcept {
        SharedRef taken(other);
        swap(taken);
        return *this;
    }

    SharedRef& operator=(SharedRef&& other) noexcept {
        SharedRef taken(std::move(other));
        swap(taken);
        return *this;
    }

    ~SharedRef() { release(); }

    void swap(SharedRef& other) noexcept {
        std::swap(object_, other.object_);
        std::swap(count_, other.count_);
    }

    // Drops this handle's reference; the handle becomes empty.
    void release() noexcept {
        if (count_ != nullptr && interlocked_decrement(count_) == 0) {
            delete object_;
            delete count_;
        }
        object_ = nullptr;
        count_ = nullptr;
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return count_ != nullptr; }

    // The number of handles sharing the object now; 0 for an empty handle.
    LONG use_count() const noexcept { return count_ != nullptr ? *count_ : 0; }

    // Same object (or both empty).
    friend bool operator==(const SharedRef& a, const SharedRef& b) noexcept {
        return a.object_ == b.object_;
    }

private:
    T* object_ = nullptr;
    LONG* count_ = nullptr;
};
