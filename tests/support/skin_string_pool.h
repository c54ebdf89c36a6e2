// The string pool of a skin built in a test: each text gets its index on first use, and the pool
// is written into the builder in that order.
#pragma once

#include "tests/support/skin_file_builder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test {

class StringPool {
public:
    std::uint16_t operator()(const std::u16string& text) {
        const auto [it, added] = indexes_.emplace(text, static_cast<std::uint16_t>(order_.size()));
        if (added) {
            order_.push_back(text);
        }
        return it->second;
    }
    void add_to(SkinFileBuilder& builder) const {
        for (const std::u16string& text : order_) {
            builder.string(text);
        }
    }

private:
    std::map<std::u16string, std::uint16_t> indexes_;
    std::vector<std::u16string> order_;
};

} // namespace test
