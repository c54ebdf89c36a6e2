#include "skin_ui/solid_fill_op.h"

#include "skin_ui/pixel_pairs.h"

SolidFillOp::SolidFillOp(std::uint16_t colour)
    : colour_(colour)
    , colour_pair_(std::uint32_t{colour} << 16 | colour) {}

void SolidFillOp::apply(std::uint16_t* first, std::uint16_t* last) const {
    const std::uint32_t pair = colour_pair_;
    pixel_pairs::rewrite_span(first, last, [pair](std::uint32_t) { return pair; });
}
