#include "skin_ui/solid_fill_op.h"

#include "skin_ui/pixel_pairs.h"

#include <cstring>

SolidFillOp::SolidFillOp(std::uint16_t colour)
    : colour_(colour)
    , colour_pair_(std::uint32_t{colour} << 16 | colour) {}

void SolidFillOp::apply(std::uint16_t* first, std::uint16_t* last) const {
    if (first >= last) {
        return;
    }
    // A colour whose two bytes are equal (black, white) is a plain byte fill.
    if ((colour_ >> 8) == (colour_ & 0xFF)) {
        std::memset(first, colour_ & 0xFF, static_cast<std::size_t>(last - first) * 2);
        return;
    }
    const std::uint32_t pair = colour_pair_;
    pixel_pairs::rewrite_span(first, last, [pair](std::uint32_t) { return pair; });
}
