// An output stream into a vector, for fuzz targets that write back what they read.
#pragma once

#include "platform/output_stream.h"

#include <vector>

class VectorOutputStream : public OutputStream {
public:
    int write(const void* buffer, int n) override {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        data.insert(data.end(), bytes, bytes + n);
        return n;
    }
    bool is_open() override { return true; }

    std::vector<unsigned char> data;
};
