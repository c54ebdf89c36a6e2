#include "ce/kernel/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace ce {
namespace {

// From this size on (the heap's own threshold for mapping) blocks are mapped.
constexpr std::size_t mapped_from = 128u << 10;
constexpr std::size_t cache_line = 64;

// The mapped blocks held for later requests.
struct BlockPool {
    std::mutex mutex;
    // The mapped block freed last, kept for the next request of its length: a surface freed and
    // one of its size made soon after (the screen's picture at start, then the window's; the
    // pictures of a transition) cost a clearing then, not the making of all their pages again.
    // One block at most.
    std::uint8_t* freed = nullptr;
    std::size_t freed_length = 0;
    // The reserve in force (a length of 0: none): its blocks whose pages are still to be made,
    // the first `started` of them taken by the maker, and those made and not taken yet (zeroed).
    std::size_t reserved_length = 0;
    std::vector<std::uint8_t*> unmade;
    std::size_t started = 0;
    std::vector<std::uint8_t*> ready;
};

// Never destroyed: pixels are freed up to the very end of the process.
BlockPool& block_pool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

// A made block of the reserve in force; null when the reserve is of another length or has none
// made. A request never waits for the maker, which on a busy machine may not run for a while: it
// makes its own block, and the reserve gives up one that the maker has not begun.
std::uint8_t* take_reserved(std::size_t length) {
    BlockPool& pool = block_pool();
    std::uint8_t* given_up = nullptr;
    {
        std::lock_guard lock(pool.mutex);
        if (pool.reserved_length != length) {
            return nullptr;
        }
        if (!pool.ready.empty()) {
            std::uint8_t* block = pool.ready.back();
            pool.ready.pop_back();
            return block;
        }
        if (pool.unmade.size() > pool.started) {
            given_up = pool.unmade.back();
            pool.unmade.pop_back();
        }
    }
    if (given_up != nullptr) {
        ::munmap(given_up, length);
    }
    return nullptr;
}

std::uint8_t* take_freed(std::size_t length) {
    BlockPool& pool = block_pool();
    std::lock_guard lock(pool.mutex);
    if (pool.freed == nullptr || pool.freed_length != length) {
        return nullptr;
    }
    pool.freed_length = 0;
    return std::exchange(pool.freed, nullptr);
}

} // namespace

void PixelMemoryRelease::operator()(std::uint8_t* bytes) const {
    if (mapped == 0) {
        std::free(bytes);
        return;
    }
    BlockPool& pool = block_pool();
    std::uint8_t* older = nullptr;
    std::size_t older_length = 0;
    {
        std::lock_guard lock(pool.mutex);
        older = std::exchange(pool.freed, bytes);
        older_length = std::exchange(pool.freed_length, mapped);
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
    if (std::uint8_t* reserved = take_reserved(bytes)) {
        return PixelMemory(reserved, PixelMemoryRelease{bytes});
    }
    if (std::uint8_t* kept = take_freed(bytes)) {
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

PixelReserve::PixelReserve(std::size_t bytes, int count)
    : bytes_(bytes) {
    if (bytes < mapped_from || count <= 0) {
        return;
    }
    BlockPool& pool = block_pool();
    {
        std::lock_guard lock(pool.mutex);
        if (pool.reserved_length != 0) {
            return;
        }
        pool.reserved_length = bytes;
    }
    in_force_ = true;
    // Mapped here, with their first page made, so that the maker only makes pages: the page
    // faults of a mapping set up this way hold no lock of the process's whole address space, and
    // the maker, should it be stopped among them, holds up no mapping of this thread's. Mappings
    // without a reservation of swap are never merged with the program's own ones.
    std::vector<std::uint8_t*> blocks;
    for (int i = 0; i < count; ++i) {
        void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (pages == MAP_FAILED) {
            break;
        }
        *static_cast<volatile std::uint8_t*>(pages) = 0;
        blocks.push_back(static_cast<std::uint8_t*>(pages));
    }
    std::lock_guard lock(pool.mutex);
    pool.unmade = std::move(blocks);
    pool.started = 0;
}

PixelReserve::~PixelReserve() {
    if (!in_force_) {
        return;
    }
    BlockPool& pool = block_pool();
    std::vector<std::uint8_t*> untaken;
    {
        std::lock_guard lock(pool.mutex);
        untaken.swap(pool.ready);
        untaken.insert(untaken.end(),
                       pool.unmade.begin() + static_cast<std::ptrdiff_t>(pool.started),
                       pool.unmade.end());
        pool.unmade.clear();
        pool.started = 0;
        pool.reserved_length = 0;
    }
    for (std::uint8_t* block : untaken) {
        ::munmap(block, bytes_);
    }
}

void PixelReserve::make() {
    if (!in_force_) {
        return;
    }
    BlockPool& pool = block_pool();
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (;;) {
        std::uint8_t* block = nullptr;
        {
            std::lock_guard lock(pool.mutex);
            if (pool.started == pool.unmade.size()) {
                return;
            }
            block = pool.unmade[pool.started++];
        }
        auto* bytes = static_cast<volatile std::uint8_t*>(block);
        for (std::size_t offset = page; offset < bytes_; offset += page) {
            bytes[offset] = 0;
        }
        std::lock_guard lock(pool.mutex);
        pool.ready.push_back(block);
    }
}

void PixelReserve::stop() {
    if (!in_force_) {
        return;
    }
    BlockPool& pool = block_pool();
    std::vector<std::uint8_t*> given_up;
    {
        std::lock_guard lock(pool.mutex);
        given_up.assign(pool.unmade.begin() + static_cast<std::ptrdiff_t>(pool.started),
                        pool.unmade.end());
        pool.unmade.resize(pool.started);
    }
    for (std::uint8_t* block : given_up) {
        ::munmap(block, bytes_);
    }
}

} // namespace ce
