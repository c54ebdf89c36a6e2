#include "skin_ui/nodes/mask_row_op.h"

#include "ce/display/surface.h"

namespace {

// c(d) + floor((c(s) - c(d)) x m / 32) for one channel; the arithmetic shift floors toward minus
// infinity.
unsigned blend_channel(unsigned destination, unsigned source, unsigned mask) {
    const int difference = static_cast<int>(source) - static_cast<int>(destination);
    return static_cast<unsigned>(static_cast<int>(destination) +
                                 ((difference * static_cast<int>(mask)) >> 5));
}

} // namespace

MaskRowOp::MaskRowOp(const Picture& mask)
    : mask_(mask)
    , pixels_(mask.bitmap->surface()) {}

std::uint16_t MaskRowOp::blend(std::uint16_t destination, std::uint16_t source, unsigned mask) {
    if (mask == 0) {
        return destination;
    }
    if (mask == 31) {
        return source;
    }
    const unsigned red = blend_channel(destination >> 11, source >> 11, mask);
    const unsigned green = blend_channel((destination >> 5) & 0x3F, (source >> 5) & 0x3F, mask);
    const unsigned blue = blend_channel(destination & 0x1F, source & 0x1F, mask);
    return static_cast<std::uint16_t>(red << 11 | green << 5 | blue);
}

const std::uint16_t* MaskRowOp::mask_row(int row) const {
    return pixels_->row(row);
}

std::uint16_t MaskRowOp::combine(std::uint16_t destination, std::uint16_t source,
                                 const std::uint16_t* mask, std::int32_t column) const {
    return blend(destination, source, mask[column] & 0x1Fu);
}

void MaskRowOp::copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                         int source_row, int source_column) const {
    const std::uint16_t* mask = mask_row(source_row);
    for (std::int32_t column = source_column; first != last; ++first, ++source, ++column) {
        *first = combine(*first, *source, mask, column);
    }
}

void MaskRowOp::copy_row_stepped(std::uint16_t* first, std::uint16_t* last,
                                 const std::uint16_t* source_row, std::int32_t position,
                                 std::int32_t step, int source_row_index) const {
    const std::uint16_t* mask = mask_row(source_row_index);
    for (; first != last; ++first, position += step) {
        const std::int32_t column = position >> 10;
        *first = combine(*first, source_row[column], mask, column);
    }
}

void MaskRowOp::copy_row_shifted(std::uint16_t* destination, const std::uint16_t* source_row,
                                 std::int32_t position, int count, int shift,
                                 int source_row_index) const {
    const std::uint16_t* mask = mask_row(source_row_index);
    for (int i = 0; i < count; ++i) {
        const std::int32_t column = (position + i) >> shift;
        destination[i] = combine(destination[i], source_row[column], mask, column);
    }
}

void MaskRowOp::copy_row_wrapped(std::uint16_t* destination, const std::uint16_t* source_row,
                                 std::int32_t position, int count, int shift,
                                 std::int32_t wrap_start, std::int32_t wrap_end,
                                 int source_row_index) const {
    const std::uint16_t* mask = mask_row(source_row_index);
    std::int32_t p = position;
    for (int i = 0; i < count; ++i) {
        const std::int32_t column = p >> shift;
        destination[i] = combine(destination[i], source_row[column], mask, column);
        p = p + 1 == wrap_end ? wrap_start : p + 1;
    }
}

std::unique_ptr<RowOp> MaskRowOp::clone() const {
    return std::make_unique<MaskRowOp>(*this);
}
