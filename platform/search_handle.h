// A scoped owner of a search handle (FindFirstFileW, FindFirstFlashCard), closed with FindClose.
#pragma once

#include "ce/files/file_find.h"

#include <utility>

class SearchHandle {
public:
    explicit SearchHandle(HANDLE handle)
        : handle_(handle) {}
    ~SearchHandle() {
        if (is_open()) {
            FindClose(handle_);
        }
    }
    SearchHandle(const SearchHandle&) = delete;
    SearchHandle& operator=(const SearchHandle&) = delete;

    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};
