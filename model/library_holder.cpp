#include "model/library_holder.h"

#include "ce/kernel/resource_module.h"

#include <utility>

LibraryHolder::~LibraryHolder() {
    if (module_) {
        FreeLibrary(module_);
    }
}

LibraryHolder::LibraryHolder(LibraryHolder&& other) noexcept
    : module_(std::exchange(other.module_, nullptr)) {}

LibraryHolder& LibraryHolder::operator=(LibraryHolder&& other) noexcept {
    if (this != &other) {
        LibraryHolder old(std::exchange(module_, std::exchange(other.module_, nullptr)));
    }
    return *this;
}
