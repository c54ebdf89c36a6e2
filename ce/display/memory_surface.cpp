/*
 * Allocates pixel memory and hands it to a new surface, turning failure into null.
 */
#include "ce/display/memory_surface.h"

#include <limits>
#include <new>

namespace ce {

// The base class is initialised first, so it takes the pixel pointer before the storage is moved
// into the member.
MemorySurface::MemorySurface(Key, int width, int height, PixelMemory storage)
    : Surface(width, height, reinterpret_cast<std::uint16_t*>(storage.get()), true)
    , storage_(std::move(storage)) {}

MemorySurface::~MemorySurface() = default;

std::unique_ptr<MemorySurface> MemorySurface::create(int width, int height) {
    // The limit keeps a row's bytes within int: 1073741821 pixels of two bytes make 2147483642,
    // five below the maximum.
    if (width < 0 || height < 0 || width > std::numeric_limits<int>::max() / 2 - 2) {
        return nullptr;
    }
    const auto bytes =
        static_cast<std::size_t>(surface_pitch(width)) * static_cast<std::size_t>(height);
    try {
        PixelMemory storage;
        if (bytes > 0) {
            storage = allocate_pixel_memory(bytes);
            if (!storage) {
                return nullptr;
            }
        }
        return std::make_unique<MemorySurface>(Key{}, width, height, std::move(storage));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace ce
