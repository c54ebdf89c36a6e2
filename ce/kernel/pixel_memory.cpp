#include "ce/kernel/pixel_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ce {
namespace {

// From this size on (the heap's own threshold for mapping) blocks are mapped.
constexpr std::size_t mapped_from = 128u << 10;
constexpr std::size_t cache_line = 64;

} // namespace

void PixelMemoryRelease::operator()(std::uint8_t* bytes) const {
    if (mapped != 0) {
        ::munmap(bytes, mapped);
    } else {
        std::free(bytes);
    }
}

PixelMemory allocate_pixel_memory(std::size_t bytes) {
    bytes = std::max<std::size_t>(bytes, 1);
    if (bytes < mapped_from) {
        // On a cache line, so that a picture's rows, whose lengths are often a multiple of one,
        // each touch no more lines than they must.
        const std::size_t rounded = (bytes + cache_line - 1) / cache_line * cache_line;
        auto* block = static_cast<std::uint8_t*>(std::aligned_alloc(cache_line, rounded));
        if (block != nullptr) {
            std::memset(block, 0, rounded);
        }
        return PixelMemory(block);
    }
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pages == MAP_FAILED) {
        return nullptr;
    }
    return PixelMemory(static_cast<std::uint8_t*>(pages), PixelMemoryRelease{bytes});
}

} // namespace ce
