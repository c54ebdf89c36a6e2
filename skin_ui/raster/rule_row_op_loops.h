// The loop bodies of RuleRowOp. Included only by the source file of each row operation, which
// then instantiates RuleRowOp for its type, so that the rule is inlined into every loop.
//
// Each loop has a plain form, one pixel at a time, which defines the result; copy_row and
// copy_row_stepped (and copy_rows_planned, the stepped loop over a stretch's rows) also have
// vector forms that apply the rule to sixteen or 32 pixels at once and give the same pixels. Rows
// that overlap (a surface drawn onto itself) always take the plain form: only it reads each
// source pixel after the writes before it.
#pragma once

#include "skin_ui/raster/pixel_lanes.h"
#include "skin_ui/raster/processor_vectors.h"
#include "skin_ui/raster/rule_row_op.h"
#include "skin_ui/raster/stepped_lanes_x86.h"

#if HAS_X86_VECTOR_FORMS
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace row_loops {

// True when the destination's pixels and the source's share memory.
inline bool overlaps(const std::uint16_t* destination, std::ptrdiff_t destination_count,
                     const std::uint16_t* source, std::ptrdiff_t source_count) {
    const auto d = reinterpret_cast<std::uintptr_t>(destination);
    const auto s = reinterpret_cast<std::uintptr_t>(source);
    const auto pixel = sizeof(std::uint16_t);
    return d < s + static_cast<std::uintptr_t>(source_count) * pixel &&
           s < d + static_cast<std::uintptr_t>(destination_count) * pixel;
}

// One source pixel per destination pixel, one at a time from the start.
template <class Op>
void combine_forward(const Op& op, std::uint16_t* destination, const std::uint16_t* source,
                     std::ptrdiff_t count) {
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        destination[i] = op.combine(destination[i], source[i]);
    }
}

// The rule over one vector of pixels.
template <class Op, class Lanes>
[[gnu::always_inline]] inline void combine_lanes(const Op& op, std::uint16_t* destination,
                                                 Lanes source) {
    store_lanes(destination, op.combine(load_lanes<Lanes>(destination), source));
}

// Rows that do not overlap: the pixels before the destination's first aligned vector one by one,
// then two vectors a round, then one, then the last pixels one by one. Always inlined, so that
// each caller compiles it for its own vector units.
template <class Op>
[[gnu::always_inline]] inline void
combine_vectors(const Op& op, std::uint16_t* __restrict destination,
                const std::uint16_t* __restrict source, std::ptrdiff_t count) {
    // A copy of the rule's state that no store to the row can reach, so it stays in registers.
    const Op rule = op;
    std::ptrdiff_t i = 0;
    if (count >= 2 * pixel_lanes) {
        for (const std::ptrdiff_t head = pixels_to_lane_alignment(destination); i < head; ++i) {
            destination[i] = rule.combine(destination[i], source[i]);
        }
    }
    for (; i + 2 * pixel_lanes <= count; i += 2 * pixel_lanes) {
        combine_lanes(rule, destination + i, load_lanes(source + i));
        combine_lanes(rule, destination + i + pixel_lanes, load_lanes(source + i + pixel_lanes));
    }
    if (i + pixel_lanes <= count) {
        combine_lanes(rule, destination + i, load_lanes(source + i));
        i += pixel_lanes;
    }
    for (; i < count; ++i) {
        destination[i] = rule.combine(destination[i], source[i]);
    }
}

#if HAS_X86_VECTOR_FORMS
template <class Op>
[[gnu::target("avx2")]] void
combine_vectors_avx2(const Op& op, std::uint16_t* __restrict destination,
                     const std::uint16_t* __restrict source, std::ptrdiff_t count) {
    combine_vectors(op, destination, source, count);
}

// The first `count` pixels (0 to 31) by one vector of 32 whose loads and stores are masked to
// them.
template <class Op>
[[gnu::always_inline, gnu::target("avx2,avx512bw,avx512vl")]] inline void
combine_masked(const Op& rule, std::uint16_t* __restrict destination,
               const std::uint16_t* __restrict source, std::ptrdiff_t count) {
    if (count <= 0) {
        return;
    }
    const auto lanes = static_cast<__mmask32>((std::uint64_t{1} << count) - 1);
    const WidePixelLanes under = {
        reinterpret_cast<PixelVector512>(_mm512_maskz_loadu_epi16(lanes, destination))};
    const WidePixelLanes over = {
        reinterpret_cast<PixelVector512>(_mm512_maskz_loadu_epi16(lanes, source))};
    _mm512_mask_storeu_epi16(destination, lanes,
                             reinterpret_cast<__m512i>(rule.combine(under, over).lanes));
}

// With AVX-512 BW: 32 pixels a vector, a comparison gives a mask register and a choice by it is
// one instruction. The pixels before the first aligned vector and after the last whole one take
// one masked vector each.
template <class Op>
[[gnu::target("avx2,avx512bw,avx512vl")]] void
combine_vectors_avx512(const Op& op, std::uint16_t* __restrict destination,
                       const std::uint16_t* __restrict source, std::ptrdiff_t count) {
    // A copy of the rule's state that no store to the row can reach, so it stays in registers.
    const Op rule = op;
    constexpr int lanes = WidePixelLanes::count;
    std::ptrdiff_t i =
        std::min<std::ptrdiff_t>(pixels_to_lane_alignment<WidePixelLanes>(destination), count);
    combine_masked(rule, destination, source, i);
    for (; i + 2 * lanes <= count; i += 2 * lanes) {
        combine_lanes(rule, destination + i, load_lanes<WidePixelLanes>(source + i));
        combine_lanes(rule, destination + i + lanes,
                      load_lanes<WidePixelLanes>(source + i + lanes));
    }
    if (i + lanes <= count) {
        combine_lanes(rule, destination + i, load_lanes<WidePixelLanes>(source + i));
        i += lanes;
    }
    combine_masked(rule, destination + i, source + i, count - i);
}
#endif

template <class Op>
void combine_vectors_baseline(const Op& op, std::uint16_t* __restrict destination,
                              const std::uint16_t* __restrict source, std::ptrdiff_t count) {
    combine_vectors(op, destination, source, count);
}

// One source pixel per destination pixel, with the defined result for overlapping rows.
template <class Op>
void combine_row(const Op& op, std::uint16_t* destination, const std::uint16_t* source,
                 std::ptrdiff_t count) {
    if (overlaps(destination, count, source, count)) {
        combine_forward(op, destination, source, count);
        return;
    }
#if HAS_X86_VECTOR_FORMS
    if (processor_has_avx512_words()) {
        combine_vectors_avx512(op, destination, source, count);
        return;
    }
    if (processor_has_avx2()) {
        combine_vectors_avx2(op, destination, source, count);
        return;
    }
#endif
    combine_vectors_baseline(op, destination, source, count);
}

// The stepped loop one pixel at a time.
template <class Op>
void stepped_forward(const Op& op, std::uint16_t* destination, const std::uint16_t* source_row,
                     std::int64_t position, std::int64_t step, std::ptrdiff_t count) {
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        destination[i] = op.combine(destination[i], source_row[position >> 10]);
        position += step;
    }
}

// Rows that do not overlap, four pixels a round, each from its own position so that the loads do
// not wait for one another. Where the processor has AVX-512 or AVX2, the row starts with the
// vector loop of stepped_lanes_x86.h, which takes steps of up to one source pixel.
template <class Op>
void stepped_blocks(const Op& op, std::uint16_t* __restrict destination,
                    const std::uint16_t* __restrict source_row, std::int32_t start,
                    std::int32_t step_32, std::ptrdiff_t count, std::int64_t highest) {
    const std::int64_t step = step_32;
    std::int64_t position = start;
    std::ptrdiff_t i = 0;
#if HAS_X86_VECTOR_FORMS
    if (start >= 0 && step_32 >= 0 && step_32 <= 1024 && count >= 2 * pixel_lanes &&
        (processor_has_avx512_words() || processor_has_avx2())) {
        // With AVX2 the vectors start at the destination's first aligned one; the AVX-512 form
        // does all the row itself.
        i = processor_has_avx512_words() ? 0 : pixels_to_lane_alignment(destination);
        stepped_forward(op, destination, source_row, position, step, i);
        position += step * i;
        i += processor_has_avx512_words()
                 ? stepped_lanes_avx512(op, destination + i, source_row, position, step_32,
                                        count - i, highest)
                 : stepped_lanes_avx2(op, destination + i, source_row, position, step_32, count - i,
                                      highest);
        position = start + step * i;
    }
#else
    (void)highest;
#endif
    for (; i + 4 <= count; i += 4) {
        const std::uint16_t s0 = source_row[position >> 10];
        const std::uint16_t s1 = source_row[(position + step) >> 10];
        const std::uint16_t s2 = source_row[(position + 2 * step) >> 10];
        const std::uint16_t s3 = source_row[(position + 3 * step) >> 10];
        destination[i] = op.combine(destination[i], s0);
        destination[i + 1] = op.combine(destination[i + 1], s1);
        destination[i + 2] = op.combine(destination[i + 2], s2);
        destination[i + 3] = op.combine(destination[i + 3], s3);
        position += 4 * step;
    }
    stepped_forward(op, destination + i, source_row, position, step, count - i);
}

// destination[i] from source_row[(position + i) >> shift] for i in [0, count). Scaled by a power of
// two this is the stepped loop at a step of 1024 >> shift from position << (10 - shift), which
// reads the same pixels: rows that do not overlap take its vector form.
template <class Op>
void shifted_run(const Op& op, std::uint16_t* destination, const std::uint16_t* source_row,
                 std::int32_t position, std::ptrdiff_t count, int shift) {
    if (count <= 0) {
        return;
    }
    if (shift == 0) {
        combine_row(op, destination, source_row + position, count);
        return;
    }
    const std::int64_t lowest = position >> shift;
    const std::int64_t highest = (position + count - 1) >> shift;
    if (shift <= 10 && position >= 0 && position + count <= (std::int64_t{1} << 20) &&
        !overlaps(destination, count, source_row + lowest, highest - lowest + 1)) {
        stepped_blocks(op, destination, source_row, position << (10 - shift), 1 << (10 - shift),
                       count, highest);
        return;
    }
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        destination[i] = op.combine(destination[i], source_row[(position + i) >> shift]);
    }
}

#if HAS_X86_VECTOR_FORMS
// `Rows` rows (1 or 2) of a plan's stretch from the same source row with AVX2, on rows that do not
// overlap the source, all at one alignment, and a plan that has rounds: the whole rounds from the
// rows' first aligned vector on, then in each row the rounds over its first and last sixteen
// pixels for the pixels before and after them. Those two come last, so that each reads the whole
// rounds' pixels after they were written.
template <int Rows, class Op>
[[gnu::target("avx2")]] void planned_rows_avx2(const Op& op, std::uint16_t* const* destinations,
                                               const std::uint16_t* __restrict source_row,
                                               SteppedRowPlan& plan) {
    const SteppedRowPlan::Rounds& rounds =
        plan.rounds_for(pixels_to_lane_alignment(destinations[0]));
    planned_lanes_avx2<Rows>(op, destinations, rounds.head, source_row, rounds.rounds.data(),
                             static_cast<std::ptrdiff_t>(rounds.rounds.size()));
    for (int k = 0; k < Rows; ++k) {
        if (rounds.head > 0) {
            planned_part_avx2(op, destinations[k], source_row, rounds.first, 0,
                              static_cast<int>(rounds.head));
        }
        if (rounds.tail > 0) {
            planned_part_avx2(op, destinations[k] + plan.count() - pixel_lanes, source_row,
                              rounds.last, pixel_lanes - static_cast<int>(rounds.tail),
                              pixel_lanes);
        }
    }
}

// Rows of a plan's stretch from the same source row with AVX2, under planned_rows_avx2's
// conditions but for the alignment: two rows at a time where they share it, else one.
template <class Op>
[[gnu::target("avx2")]] void planned_row_runs_avx2(const Op& op, std::uint16_t* const* firsts,
                                                   int rows, const std::uint16_t* source_row,
                                                   SteppedRowPlan& plan) {
    for (int k = 0; k < rows;) {
        if (k + 1 < rows &&
            pixels_to_lane_alignment(firsts[k]) == pixels_to_lane_alignment(firsts[k + 1])) {
            planned_rows_avx2<2>(op, firsts + k, source_row, plan);
            k += 2;
        } else {
            planned_rows_avx2<1>(op, firsts + k, source_row, plan);
            k += 1;
        }
    }
}
#endif

} // namespace row_loops

template <class Op>
void RuleRowOp<Op>::copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                             int, int) const {
    static_cast<const Op&>(*this).with_rule(
        [&](const auto& rule) { row_loops::combine_row(rule, first, source, last - first); });
}

template <class Op>
void RuleRowOp<Op>::copy_row_stepped(std::uint16_t* first, std::uint16_t* last,
                                     const std::uint16_t* source_row, std::int32_t position,
                                     std::int32_t step, int) const {
    const std::ptrdiff_t count = last - first;
    // The source pixels the row reads lie between its first and its last position.
    const std::int64_t end = position + std::int64_t{step} * (count - 1);
    const std::int64_t lowest = std::min<std::int64_t>(position, end) >> 10;
    const std::int64_t highest = std::max<std::int64_t>(position, end) >> 10;
    const bool overlapping =
        row_loops::overlaps(first, count, source_row + lowest, highest - lowest + 1);
    static_cast<const Op&>(*this).with_rule([&](const auto& rule) {
        if (overlapping) {
            row_loops::stepped_forward(rule, first, source_row, position, step, count);
        } else {
            row_loops::stepped_blocks(rule, first, source_row, position, step, count, highest);
        }
    });
}

template <class Op>
void RuleRowOp<Op>::copy_rows_planned(std::uint16_t* const* firsts, int rows,
                                      const std::uint16_t* source_row, SteppedRowPlan& plan,
                                      int source_row_index) const {
#if HAS_X86_VECTOR_FORMS
    // With AVX-512 the stepped loop's own vector form does the rows. A row that overlaps the
    // source row sends them all one by one, in order, through the stepped loop, which then reads
    // each source pixel after the writes before it.
    bool vectors = plan.has_rounds() && row_loops::processor_has_avx2() &&
                   !row_loops::processor_has_avx512_words();
    for (int k = 0; vectors && k < rows; ++k) {
        vectors = !row_loops::overlaps(firsts[k], plan.count(), source_row + plan.lowest(),
                                       plan.highest() - plan.lowest() + 1);
    }
    if (vectors) {
        static_cast<const Op&>(*this).with_rule([&](const auto& rule) {
            row_loops::planned_row_runs_avx2(rule, firsts, rows, source_row, plan);
        });
        return;
    }
#endif
    for (int k = 0; k < rows; ++k) {
        copy_row_stepped(firsts[k], firsts[k] + plan.count(), source_row, plan.position(),
                         plan.step(), source_row_index);
    }
}

template <class Op>
void RuleRowOp<Op>::copy_row_shifted(std::uint16_t* destination, const std::uint16_t* source_row,
                                     std::int32_t position, int count, int shift, int) const {
    static_cast<const Op&>(*this).with_rule([&](const auto& rule) {
        row_loops::shifted_run(rule, destination, source_row, position, count, shift);
    });
}

template <class Op>
void RuleRowOp<Op>::copy_row_wrapped(std::uint16_t* destination, const std::uint16_t* source_row,
                                     std::int32_t position, int count, int shift,
                                     std::int32_t wrap_start, std::int32_t wrap_end, int) const {
    static_cast<const Op&>(*this).with_rule([&](const auto& rule) {
        std::int32_t p = position;
        if (wrap_start <= p && p < wrap_end) {
            // Whole runs up to each wrap, as rows of their own.
            for (int i = 0; i < count;) {
                const int run = static_cast<int>(std::min<std::int64_t>(count - i, wrap_end - p));
                row_loops::shifted_run(rule, destination + i, source_row, p, run, shift);
                i += run;
                p = wrap_start;
            }
            return;
        }
        for (int i = 0; i < count; ++i) {
            destination[i] = rule.combine(destination[i], source_row[p >> shift]);
            p = p + 1 == wrap_end ? wrap_start : p + 1;
        }
    });
}

template <class Op>
std::unique_ptr<RowOp> RuleRowOp<Op>::clone() const {
    return std::make_unique<Op>(static_cast<const Op&>(*this));
}
