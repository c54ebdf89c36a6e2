// An output stream that keeps everything written to it in memory, for a caller that wants the
// bytes a writer produces before deciding what to do with them.
#pragma once

#include "platform/output_stream.h"

#include <span>
#include <vector>

class MemoryOutputStream : public OutputStream {
public:
    // Takes all n bytes (none for a negative n).
    int write(const void* buffer, int n) override;
    bool is_open() override { return true; }

    std::span<const unsigned char> bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};
