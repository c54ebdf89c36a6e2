#include "model/icon_holder.h"

#include "ce/gdi/icon.h"

#include <utility>

IconHolder::~IconHolder() {
    if (icon_) {
        DestroyIcon(icon_);
    }
}

IconHolder::IconHolder(IconHolder&& other) noexcept
    : icon_(std::exchange(other.icon_, nullptr)) {}

IconHolder& IconHolder::operator=(IconHolder&& other) noexcept {
    if (this != &other) {
        if (icon_) {
            DestroyIcon(icon_);
        }
        icon_ = std::exchange(other.icon_, nullptr);
    }
    return *this;
}
