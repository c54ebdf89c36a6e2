// The facts about one file or folder (attributes, size, times), looked up once at construction.
#pragma once

#include "ce/kernel/win_types.h"
#include "platform/date_time.h"

#include <cstdint>
#include <string>

class FileInfo {
public:
    // Looks up the path (a trailing separator is ignored, a leading macro expanded).
    explicit FileInfo(const std::u16string& path);

    bool exists() const { return attributes != 0xFFFFFFFF; }

    std::u16string path;           // as given, not expanded
    DWORD attributes = 0xFFFFFFFF; // the platform's attributes; all bits set when not found
    DWORD last_error = 0;          // the platform's last error after the lookup
    std::uint64_t size = 0;        // bytes
    DateTime created;              // local time
    DateTime modified;             // local time
};
