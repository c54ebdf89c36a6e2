// The process heap: blocks that the system's calls allocate or grow for their callers (property
// buffers of the contacts store) and that the callers free.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>

inline constexpr DWORD HEAP_ZERO_MEMORY = 0x8;

// The one heap of the process.
HANDLE GetProcessHeap();
// Null (ERROR_INVALID_HANDLE) for a heap that is not the process heap, or when memory runs out.
LPVOID HeapAlloc(HANDLE heap, DWORD flags, std::size_t size);
// Null and the block left as it was when it cannot grow; a null block is allocated afresh. Only
// HeapAlloc honours HEAP_ZERO_MEMORY.
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, std::size_t size);
// A null block is accepted; FALSE for a heap that is not the process heap.
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
