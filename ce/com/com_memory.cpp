/*
 * Wraps malloc and free; a zero-byte request still gets a block.
 */
#include "ce/com/com_memory.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(LPVOID block) {
    std::free(block);
}
