#include "model/handle_holder.h"

#include "ce/kernel/kernel_object.h"

#include <utility>

HandleHolder::~HandleHolder() {
    if (valid()) {
        CloseHandle(handle_);
    }
}

HandleHolder::HandleHolder(HandleHolder&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}

HandleHolder& HandleHolder::operator=(HandleHolder&& other) noexcept {
    if (this != &other) {
        HandleHolder old(
            std::exchange(handle_, std::exchange(other.handle_, INVALID_HANDLE_VALUE)));
    }
    return *this;
}
