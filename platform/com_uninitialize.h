// Scope guard for a COM initialisation of the current thread: constructed with the result of
// CoInitializeEx, it calls CoUninitialize when it ends if that initialisation succeeded (S_OK or
// S_FALSE both count and must be undone; a failure must not be).
#pragma once

#include "ce/com/com.h"

class com_uninitialize {
public:
    explicit com_uninitialize(HRESULT init_result)
        : initialized_(SUCCEEDED(init_result)) {}
    ~com_uninitialize() {
        if (initialized_) {
            CoUninitialize();
        }
    }
    com_uninitialize(const com_uninitialize&) = delete;
    com_uninitialize& operator=(const com_uninitialize&) = delete;

private:
    bool initialized_;
};
