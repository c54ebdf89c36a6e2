// A scoped owner of a kernel handle.
#pragma once

#include "ce/kernel/win_types.h"

class HandleHolder {
public:
    explicit HandleHolder(HANDLE handle = INVALID_HANDLE_VALUE)
        : handle_(handle) {}
    // Closes the handle with CloseHandle unless it is INVALID_HANDLE_VALUE or null (the failure
    // values of the calls that make handles).
    ~HandleHolder();
    HandleHolder(HandleHolder&& other) noexcept;
    HandleHolder& operator=(HandleHolder&& other) noexcept;
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};
