// The task memory allocator: blocks handed between the system and its callers (item lists of the
// shell, strings of components) are made and freed here.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>

// Null when the memory cannot be had.
LPVOID CoTaskMemAlloc(std::size_t size);
// A null block is accepted and ignored.
void CoTaskMemFree(LPVOID block);
