// A surface whose pixels live in memory it owns.
#pragma once

#include "ce/display/surface.h"
#include "ce/kernel/pixel_memory.h"

#include <memory>

namespace ce {

class MemorySurface final : public Surface {
    struct Key {};

public:
    MemorySurface(Key, int width, int height, PixelMemory storage);
    ~MemorySurface() override;

    // A surface owning pitch x height bytes, contents unset; null when the size is negative or
    // memory runs out. A 0 x 0 surface is valid and has no pixels.
    static std::unique_ptr<MemorySurface> create(int width, int height);

private:
    PixelMemory storage_;
};

inline std::unique_ptr<MemorySurface> create_memory_surface(int width, int height) {
    return MemorySurface::create(width, height);
}

} // namespace ce
