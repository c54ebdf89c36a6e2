// A scoped owner of a module handle: FreeLibrary when it goes.
#pragma once

#include "ce/kernel/win_types.h"

class LibraryHolder {
public:
    explicit LibraryHolder(HMODULE module = nullptr)
        : module_(module) {}
    ~LibraryHolder();
    LibraryHolder(LibraryHolder&& other) noexcept;
    LibraryHolder& operator=(LibraryHolder&& other) noexcept;
    LibraryHolder(const LibraryHolder&) = delete;
    LibraryHolder& operator=(const LibraryHolder&) = delete;

    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};
