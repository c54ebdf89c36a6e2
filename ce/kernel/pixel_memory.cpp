#include "ce/kernel/pixel_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace ce {
namespace {

// From this size on (the heap's own threshold for mapping) blocks are mapped.
constexpr std::size_t mapped_from = 128u << 10;
constexpr std::size_t cache_line = 64;

// The mapped block freed last, kept for the next request of its length: a surface freed and one
// of its size made soon after (the screen's picture at start, then the window's; the pictures of
// a transition) cost a clearing then, not the making of all their pages again. One block at most.
struct KeptBlock {
    std::mutex mutex;
    std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};

// Never destroyed: pixels are freed up to the very end of the process.
KeptBlock& kept_block() {
    static KeptBlock* kept = new KeptBlock;
    return *kept;
}

std::uint8_t* take_kept(std::size_t length) {
    KeptBlock& kept = kept_block();
    std::lock_guard lock(kept.mutex);
    if (kept.bytes == nullptr || kept.length != length) {
        return nullptr;
    }
    kept.length = 0;
    return std::exchange(kept.bytes, nullptr);
}

} // namespace

void PixelMemoryRelease::operator()(std::uint8_t* bytes) const {
    if (mapped == 0) {
        std::free(bytes);
        return;
    }
    KeptBlock& kept = kept_block();
    std::uint8_t* older = nullptr;
    std::size_t older_length = 0;
    {
        std::lock_guard lock(kept.mutex);
        older = std::exchange(kept.bytes, bytes);
        older_length = std::exchange(kept.length, mapped);
    }
    if (older != nullptr) {
        ::munmap(older, older_length);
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
    if (std::uint8_t* kept = take_kept(bytes)) {
        std::memset(kept, 0, bytes);
        return PixelMemory(kept, PixelMemoryRelease{bytes});
    }
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pages == MAP_FAILED) {
        return nullptr;
    }
    return PixelMemory(static_cast<std::uint8_t*>(pages), PixelMemoryRelease{bytes});
}

} // namespace ce
