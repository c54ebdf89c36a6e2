// Sets every pixel of a span to one colour, two pixels per 32-bit store.
#pragma once

#include "skin_ui/raster/span_op.h"

#include <cstdint>

class SolidFillOp final : public SpanOp {
public:
    explicit SolidFillOp(std::uint16_t colour);

    void apply(std::uint16_t* first, std::uint16_t* last) const override;

    std::uint16_t colour() const { return colour_; }

private:
    std::uint16_t colour_;
    // The colour in both halves.
    std::uint32_t colour_pair_;
};
