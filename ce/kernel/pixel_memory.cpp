#include "ce/kernel/pixel_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace ce {
namespace {

// From this size on (the heap's own threshold for mapping) blocks are mapped.
constexpr std::size_t mapped_from = 128u << 10;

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
        return PixelMemory(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
    }
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pages == MAP_FAILED) {
        return nullptr;
    }
    return PixelMemory(static_cast<std::uint8_t*>(pages), PixelMemoryRelease{bytes});
}

} // namespace ce
