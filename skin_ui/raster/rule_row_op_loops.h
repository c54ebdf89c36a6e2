// The loop bodies of RuleRowOp. Included only by the source file of each row operation, which
// then instantiates RuleRowOp for its type, so that the rule is inlined into every loop.
//
// copy_row works in fixed blocks of pixels on a local copy of the operation: with the block width
// known and the rows known not to overlap, the compiler turns each block into vector code. Rows
// that overlap (a surface drawn onto itself) take the plain pixel-by-pixel loop, whose result is
// the defined one.
#pragma once

#include "skin_ui/raster/rule_row_op.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace row_loops {

constexpr std::ptrdiff_t block_pixels = 16;

// True when the destination's pixels and the source's share memory.
inline bool overlaps(const std::uint16_t* destination, std::ptrdiff_t destination_count,
                     const std::uint16_t* source, std::ptrdiff_t source_count) {
    const auto d = reinterpret_cast<std::uintptr_t>(destination);
    const auto s = reinterpret_cast<std::uintptr_t>(source);
    const auto pixel = sizeof(std::uint16_t);
    return d < s + static_cast<std::uintptr_t>(source_count) * pixel &&
           s < d + static_cast<std::uintptr_t>(destination_count) * pixel;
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
    if (overlaps(destination, count, source, count)) {
        combine_forward(op, destination, source, count);
    } else {
        combine_blocks(op, destination, source, count);
    }
}

// Four pixels per round, each from its own position so that the loads do not wait for one
// another, written as two 32-bit words. Positions are kept 64 bits wide, which spares the widening
// of every index.
template <class Op>
void stepped_blocks(const Op op, std::uint16_t* __restrict destination,
                    const std::uint16_t* __restrict source_row, std::int32_t start,
                    std::int32_t step_32, std::ptrdiff_t count) {
    auto pair = [&op](const std::uint16_t* at, std::uint16_t low, std::uint16_t high) {
        std::uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return op.combine(static_cast<std::uint16_t>(word), low) |
               std::uint32_t{op.combine(static_cast<std::uint16_t>(word >> 16), high)} << 16;
    };
    std::int64_t position = start;
    const std::int64_t step = step_32;
    std::ptrdiff_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint16_t s0 = source_row[position >> 10];
        const std::uint16_t s1 = source_row[(position + step) >> 10];
        const std::uint16_t s2 = source_row[(position + 2 * step) >> 10];
        const std::uint16_t s3 = source_row[(position + 3 * step) >> 10];
        const std::uint32_t first_pair = pair(destination + i, s0, s1);
        const std::uint32_t second_pair = pair(destination + i + 2, s2, s3);
        std::memcpy(destination + i, &first_pair, sizeof first_pair);
        std::memcpy(destination + i + 2, &second_pair, sizeof second_pair);
        position += 4 * step;
    }
    for (; i < count; ++i) {
        destination[i] = op.combine(destination[i], source_row[position >> 10]);
        position += step;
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
    const std::ptrdiff_t count = last - first;
    // The source pixels the row reads lie between its first and its last position.
    const std::int64_t end = position + std::int64_t{step} * (count - 1);
    const std::uint16_t* lowest = source_row + (std::min<std::int64_t>(position, end) >> 10);
    const std::uint16_t* highest = source_row + (std::max<std::int64_t>(position, end) >> 10);
    if (row_loops::overlaps(first, count, lowest, highest - lowest + 1)) {
        for (std::uint16_t* pixel = first; pixel != last; ++pixel) {
            *pixel = op.combine(*pixel, source_row[position >> 10]);
            position += step;
        }
    } else {
        row_loops::stepped_blocks(op, first, source_row, position, step, count);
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
    if (shift == 0 && wrap_start <= p && p < wrap_end) {
        // Unscaled: whole runs up to each wrap, as plain rows.
        for (int i = 0; i < count;) {
            const int run = static_cast<int>(std::min<std::int64_t>(count - i, wrap_end - p));
            row_loops::combine_row(op, destination + i, source_row + p, run);
            i += run;
            p = wrap_start;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        destination[i] = op.combine(destination[i], source_row[p >> shift]);
        p = p + 1 == wrap_end ? wrap_start : p + 1;
    }
}

template <class Op>
std::unique_ptr<RowOp> RuleRowOp<Op>::clone() const {
    return std::make_unique<Op>(static_cast<const Op&>(*this));
}
