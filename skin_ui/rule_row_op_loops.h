// The loop bodies of RuleRowOp. Included only by the source file of each row operation, which
// then instantiates RuleRowOp for its type, so that the rule is inlined into every loop.
//
// copy_row works in fixed blocks of pixels on a local copy of the operation: with the block width
// known and the rows known not to overlap, the compiler turns each block into vector code. Rows
// that overlap (a surface drawn onto itself) take the plain pixel-by-pixel loop, whose result is
// the defined one.
#pragma once

#include "skin_ui/rule_row_op.h"

#include <cstddef>
#include <cstdint>

namespace row_loops {

constexpr std::ptrdiff_t block_pixels = 16;

// True when the count pixels from destination and from source share memory.
inline bool overlaps(const std::uint16_t* destination, const std::uint16_t* source,
                     std::ptrdiff_t count) {
    const auto d = reinterpret_cast<std::uintptr_t>(destination);
    const auto s = reinterpret_cast<std::uintptr_t>(source);
    const auto bytes = static_cast<std::uintptr_t>(count) * sizeof(std::uint16_t);
    return d < s + bytes && s < d + bytes;
}

template <class Op>
void combine_forward(const Op& op, std::uint16_t* destination, const std::uint16_t* source,
                     std::ptrdiff_t count) {
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        destination[i] = op.combine(destination[i], source[i]);
    }
}

template <class Op>
void combine_blocks(const Op op, std::uint16_t* __restrict destination,
                    const std::uint16_t* __restrict source, std::ptrdiff_t count) {
    std::ptrdiff_t i = 0;
    for (; i + block_pixels <= count; i += block_pixels) {
        for (std::ptrdiff_t j = 0; j < block_pixels; ++j) {
            destination[i + j] = op.combine(destination[i + j], source[i + j]);
        }
    }
    for (; i < count; ++i) {
        destination[i] = op.combine(destination[i], source[i]);
    }
}

// One source pixel per destination pixel, with the defined result for overlapping rows.
template <class Op>
void combine_row(const Op& op, std::uint16_t* destination, const std::uint16_t* source,
                 std::ptrdiff_t count) {
    if (overlaps(destination, source, count)) {
        combine_forward(op, destination, source, count);
    } else {
        combine_blocks(op, destination, source, count);
    }
}

} // namespace row_loops

template <class Op>
void RuleRowOp<Op>::copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                             int, int) const {
    row_loops::combine_row(static_cast<const Op&>(*this), first, source, last - first);
}

template <class Op>
void RuleRowOp<Op>::copy_row_stepped(std::uint16_t* first, std::uint16_t* last,
                                     const std::uint16_t* source_row, std::int32_t position,
                                     std::int32_t step, int) const {
    const Op& op = static_cast<const Op&>(*this);
    for (std::uint16_t* pixel = first; pixel != last; ++pixel) {
        *pixel = op.combine(*pixel, source_row[position >> 10]);
        position += step;
    }
}

template <class Op>
void RuleRowOp<Op>::copy_row_shifted(std::uint16_t* destination, const std::uint16_t* source_row,
                                     std::int32_t position, int count, int shift, int) const {
    const Op& op = static_cast<const Op&>(*this);
    if (shift == 0) {
        if (count > 0) {
            row_loops::combine_row(op, destination, source_row + position, count);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        destination[i] = op.combine(destination[i], source_row[(position + i) >> shift]);
    }
}

template <class Op>
void RuleRowOp<Op>::copy_row_wrapped(std::uint16_t* destination, const std::uint16_t* source_row,
                                     std::int32_t position, int count, int shift,
                                     std::int32_t wrap_start, std::int32_t wrap_end, int) const {
    const Op& op = static_cast<const Op&>(*this);
    std::int32_t p = position;
    for (int i = 0; i < count; ++i) {
        destination[i] = op.combine(destination[i], source_row[p >> shift]);
        p = p + 1 == wrap_end ? wrap_start : p + 1;
    }
}

template <class Op>
std::unique_ptr<RowOp> RuleRowOp<Op>::clone() const {
    return std::make_unique<Op>(static_cast<const Op&>(*this));
}
