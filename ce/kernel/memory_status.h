// The device's memory, read from the host's "/proc/meminfo" (ce/device/state_files.h) at every
// call. Physical memory is MemTotal and MemAvailable (MemFree + Buffers + Cached on hosts without
// it), the page file is the swap, and virtual memory is the commit limit with what is committed
// taken off it.
#pragma once

#include "ce/kernel/win_types.h"

#include <cstddef>

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad; // percentage of physical memory in use, rounded down
    std::size_t dwTotalPhys;
    std::size_t dwAvailPhys;
    std::size_t dwTotalPageFile;
    std::size_t dwAvailPageFile;
    std::size_t dwTotalVirtual;
    std::size_t dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

// Fills the record (sizes in bytes); dwLength is set to its size. Values the file does not give
// read 0, and so does everything when it cannot be read. A null record is ignored.
void GlobalMemoryStatus(LPMEMORYSTATUS status);
