// A span operation rewrites the pixels of one row span in place (solid fill, dimming).
#pragma once

#include <cstdint>

class SpanOp {
public:
    virtual ~SpanOp() = default;

    // Rewrites the pixels [first, last).
    virtual void apply(std::uint16_t* first, std::uint16_t* last) const = 0;

protected:
    SpanOp() = default;
    SpanOp(const SpanOp&) = default;
    SpanOp& operator=(const SpanOp&) = default;
};
