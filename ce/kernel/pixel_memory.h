// Memory for the pixels of bitmaps and surfaces, starting on a cache line. Small blocks come from
// the heap; large ones are mapped whole with all their pages made at once, so that drawing into a
// fresh picture does not stop at the first touch of every page (a screen-sized surface has about
// 150). The large block freed last is kept and handed, cleared, to the next request of its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ce {

struct PixelMemoryRelease {
    // The length of the mapping; 0 for a heap block.
    std::size_t mapped = 0;
    void operator()(std::uint8_t* bytes) const;
};

using PixelMemory = std::unique_ptr<std::uint8_t[], PixelMemoryRelease>;

// Zeroed memory of the size (at least one byte); null when memory runs out.
PixelMemory allocate_pixel_memory(std::size_t bytes);

} // namespace ce
