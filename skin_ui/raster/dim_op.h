// Darkens a span to k/16 of itself, k = (level + 8) / 16 within 0-16: level 256 leaves pixels as
// they are, 128 halves every channel, 7 and below give black. The scaling is a fixed sum of
// shifted, masked copies of the pixel, worked two pixels per 32-bit word.
#pragma once

#include "skin_ui/raster/span_op.h"

#include <cstdint>

class DimOp final : public SpanOp {
public:
    explicit DimOp(std::int32_t level);

    void apply(std::uint16_t* first, std::uint16_t* last) const override;

    // The sixteenths kept, 0-16.
    int sixteenths() const { return sixteenths_; }

    using SpanFunction = void (*)(std::uint16_t* first, std::uint16_t* last);

private:
    int sixteenths_;
    SpanFunction function_;
};
