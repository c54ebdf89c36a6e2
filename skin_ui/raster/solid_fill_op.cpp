#include "skin_ui/raster/solid_fill_op.h"

#include "skin_ui/raster/avx2_clones.h"
#include "skin_ui/raster/pixel_pairs.h"

#include <cstring>

namespace {

// Wide stores fill as fast as a byte fill does.
AVX2_CLONES void fill_pairs(std::uint16_t* first, std::uint16_t* last, std::uint32_t pair) {
    pixel_pairs::rewrite_span(first, last, [pair](std::uint32_t) { return pair; });
}

} // namespace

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
    fill_pairs(first, last, colour_pair_);
}
