/*
 * Maps the heap calls onto the C allocator, with one fixed address as the only accepted heap
 * handle. Blocks come from malloc, calloc or realloc and are released by free.
 */
#include "ce/kernel/heap.h"

#include "ce/kernel/last_error.h"

#include <cstdlib>
#include <cstring>

namespace {

// The heap's handle is an address of ours that names nothing else.
char process_heap_tag;

bool is_process_heap(HANDLE heap) {
    if (heap != &process_heap_tag) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

} // namespace

HANDLE GetProcessHeap() {
    return &process_heap_tag;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, std::size_t size) {
    if (!is_process_heap(heap)) {
        return nullptr;
    }
    // A size of 0 is asked for as 1, since malloc(0) may return null, which would be reported as
    // running out of memory.
    void* block = (flags & HEAP_ZERO_MEMORY) != 0 ? std::calloc(1, size == 0 ? 1 : size)
                                                  : std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return block;
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, std::size_t size) {
    if (block == nullptr) {
        return HeapAlloc(heap, flags, size);
    }
    if (!is_process_heap(heap)) {
        return nullptr;
    }
    // A size of 0 becomes 1 here as well, because realloc to 0 may free the block. On failure the
    // old block still belongs to the caller.
    void* grown = std::realloc(block, size == 0 ? 1 : size);
    if (grown == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return grown;
}

BOOL HeapFree(HANDLE heap, DWORD /*flags*/, LPVOID block) {
    if (!is_process_heap(heap)) {
        return FALSE;
    }
    std::free(block);
    return TRUE;
}
