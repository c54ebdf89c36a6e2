#include "ce/kernel/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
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
    // The reserve in force (a length of 0: none): blocks made ahead and not taken yet, zeroed;
    // how many more are wanted; whether one is being made.
    std::size_t reserved_length = 0;
    std::vector<std::uint8_t*> ready;
    int wanted = 0;
    bool making = false;
    std::condition_variable made;
};

// Never destroyed: pixels are freed up to the very end of the process.
BlockPool& block_pool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

// A block of the reserve in force, waiting for the one being made; null when the reserve is of
// another length or has none coming, and then one fewer is wanted, since the caller makes it.
std::uint8_t* take_reserved(std::size_t length) {
    BlockPool& pool = block_pool();
    std::unique_lock lock(pool.mutex);
    if (pool.reserved_length != length) {
        return nullptr;
    }
    pool.made.wait(lock, [&] { return !pool.ready.empty() || !pool.making; });
    if (pool.ready.empty()) {
        pool.wanted = std::max(pool.wanted - 1, 0);
        return nullptr;
    }
    std::uint8_t* block = pool.ready.back();
    pool.ready.pop_back();
    return block;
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

// A mapped block whose pages are made by touching each: the page faults of one thread do not hold
// up another's mappings as populating a whole mapping at once would.
std::uint8_t* make_touched_block(std::size_t length) {
    void* pages =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        return nullptr;
    }
    auto* bytes = static_cast<volatile std::uint8_t*>(pages);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (std::size_t offset = 0; offset < length; offset += page) {
        bytes[offset] = 0;
    }
    return static_cast<std::uint8_t*>(pages);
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
    std::lock_guard lock(pool.mutex);
    if (pool.reserved_length != 0) {
        return;
    }
    pool.reserved_length = bytes;
    pool.wanted = count;
    in_force_ = true;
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
        pool.reserved_length = 0;
        pool.wanted = 0;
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
    for (;;) {
        {
            std::lock_guard lock(pool.mutex);
            if (pool.wanted == 0) {
                return;
            }
            --pool.wanted;
            pool.making = true;
        }
        std::uint8_t* block = make_touched_block(bytes_);
        {
            std::lock_guard lock(pool.mutex);
            pool.making = false;
            if (block != nullptr) {
                pool.ready.push_back(block);
            } else {
                pool.wanted = 0;
            }
        }
        pool.made.notify_all();
        if (block == nullptr) {
            return;
        }
    }
}

void PixelReserve::stop() {
    if (!in_force_) {
        return;
    }
    BlockPool& pool = block_pool();
    std::lock_guard lock(pool.mutex);
    pool.wanted = 0;
}

} // namespace ce
