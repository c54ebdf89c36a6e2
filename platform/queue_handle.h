// An owned message-queue handle: closed when the owner lets go of it. A handle that never opened
// (null or INVALID_HANDLE_VALUE) is never closed.
#pragma once

#include "ce/kernel/win_types.h"

class QueueHandle {
public:
    explicit QueueHandle(HANDLE handle)
        : handle_(handle) {}
    ~QueueHandle();
    QueueHandle(const QueueHandle&) = delete;
    QueueHandle& operator=(const QueueHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool is_valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
