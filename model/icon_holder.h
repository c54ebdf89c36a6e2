// A scoped owner of an icon handle: DestroyIcon when it goes.
#pragma once

#include "ce/user/window.h"

class IconHolder {
public:
    explicit IconHolder(HICON icon = nullptr)
        : icon_(icon) {}
    ~IconHolder();
    IconHolder(IconHolder&& other) noexcept;
    IconHolder& operator=(IconHolder&& other) noexcept;
    IconHolder(const IconHolder&) = delete;
    IconHolder& operator=(const IconHolder&) = delete;

    HICON get() const { return icon_; }

private:
    HICON icon_;
};
