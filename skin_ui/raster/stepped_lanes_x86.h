// The stepped row loop in vector form on x86-64, for steps of up to one source pixel, that is for
// stretching up: sixteen destination pixels a round. The source pixels a round needs lie within
// the sixteen from its first one on, so they are loaded whole and every lane picks its own pixel
// out of them: with AVX-512 by one word permute over the sixteen, with AVX2 (whose byte shuffle
// stays within each half of the vector) in two halves of eight, each from its own window.
//
// Only the loop bodies of the row operations include this; elsewhere the plain loop runs alone.
#pragma once

#include "skin_ui/raster/processor_vectors.h"

#if HAS_X86_VECTOR_FORMS

#include "skin_ui/raster/pixel_lanes.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace row_loops {

// The positions of a round's sixteen pixels, lane k holding that of pixel k, in 16 bits: what a
// lane needs is its source pixel's index modulo 64, and the positions' low 16 bits give that.
struct LanePositions {
    // Made in registers: sixteen narrow stores read back as one vector would stall every row.
    [[gnu::target("avx2")]] LanePositions(std::int64_t position, std::int32_t step)
        : lanes(_mm256_add_epi16(_mm256_set1_epi16(static_cast<short>(position)),
                                 _mm256_mullo_epi16(_mm256_set1_epi16(static_cast<short>(step)),
                                                    _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                                      10, 11, 12, 13, 14, 15))))
        , round_step(_mm256_set1_epi16(static_cast<short>(step * pixel_lanes))) {}
    // On to the next round.
    [[gnu::target("avx2")]] void advance() { lanes = _mm256_add_epi16(lanes, round_step); }

    __m256i lanes;
    __m256i round_step;
};

// AVX2: the byte shuffle stays within each half of the vector, so each half of eight pixels
// picks from its own window of eight.
struct HalfWindowPicks {
    [[gnu::target("avx2")]] explicit HalfWindowPicks(std::int32_t step)
        : half_step(std::int64_t{step} * (pixel_lanes / 2)) {}

    // Whether the windows of the round starting at position stay within the source pixels up to
    // `highest`.
    bool fits(std::int64_t position, std::int64_t highest) const {
        return ((position + half_step) >> 10) + pixel_lanes / 2 - 1 <= highest;
    }

    [[gnu::target("avx2")]] __m256i pixels(const std::uint16_t* source_row, std::int64_t position,
                                           const LanePositions& positions) const {
        // Each lane's source pixel counted from its half's first one: 0 to 7.
        const __m256i indices = _mm256_srli_epi16(positions.lanes, 10);
        const __m256i picks = _mm256_and_si256(
            _mm256_sub_epi16(indices, _mm256_shuffle_epi8(indices, spread_first)), seven);
        const __m256i control = _mm256_add_epi16(_mm256_mullo_epi16(picks, byte_pair), high_byte);
        const auto* low = source_row + (position >> 10);
        const auto* high = source_row + ((position + half_step) >> 10);
        const __m256i windows = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
        return _mm256_shuffle_epi8(windows, control);
    }

    std::int64_t half_step;
    // Spreads word 0 over the low half and word 8 over the high half.
    __m256i spread_first = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, //
                                            0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
    __m256i seven = _mm256_set1_epi16(7);
    // Pixel n of a window is bytes 2n and 2n + 1.
    __m256i byte_pair = _mm256_set1_epi16(0x0202);
    __m256i high_byte = _mm256_set1_epi16(0x0100);
};

// AVX-512 (BW and VL): one window of sixteen pixels, which the lanes pick from by a word permute
// across the whole vector. Rounds whose window would pass `highest` load it masked
// (pixels_up_to), so that no load reaches past the row.
struct WordPermutePicks {
    explicit WordPermutePicks(std::int32_t) {}

    bool fits(std::int64_t position, std::int64_t highest) const {
        return (position >> 10) + pixel_lanes - 1 <= highest;
    }

    [[gnu::target("avx2,avx512bw,avx512vl")]] __m256i pixels(const std::uint16_t* source_row,
                                                             std::int64_t position,
                                                             const LanePositions& positions) const {
        return pick(positions, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                   source_row + (position >> 10))));
    }

    [[gnu::target("avx2,avx512bw,avx512vl")]] __m256i pixels_up_to(const std::uint16_t* source_row,
                                                                   std::int64_t position,
                                                                   const LanePositions& positions,
                                                                   std::int64_t highest) const {
        const std::int64_t first = position >> 10;
        const auto loaded = static_cast<unsigned>(std::min<std::int64_t>(highest - first + 1, 16));
        return pick(positions,
                    _mm256_maskz_loadu_epi16(static_cast<__mmask16>(0xFFFFu >> (16 - loaded)),
                                             source_row + first));
    }

    // Each lane's source pixel counted from the round's first one: 0 to 15, and the permute
    // reads only those four bits.
    [[gnu::target("avx2,avx512bw,avx512vl")]] static __m256i pick(const LanePositions& positions,
                                                                  __m256i window) {
        const __m256i indices = _mm256_srli_epi16(positions.lanes, 10);
        const __m256i picks =
            _mm256_sub_epi16(indices, _mm256_broadcastw_epi16(_mm256_castsi256_si128(indices)));
        return _mm256_permutexvar_epi16(picks, window);
    }
};

// One round of sixteen pixels whose window the caller has checked.
template <class Picks, class Op>
[[gnu::always_inline, gnu::target("avx2")]] inline void
stepped_round(const Op& rule, const Picks& picks, std::uint16_t* __restrict destination,
              const std::uint16_t* __restrict source_row, std::int64_t position,
              const LanePositions& positions) {
    const PixelLanes source = {
        reinterpret_cast<PixelLanes::Vector>(picks.pixels(source_row, position, positions))};
    store_lanes(destination, rule.combine(load_lanes(destination), source));
}

// Rows that do not overlap, at a step of 0 to 1024 from a position of 0 or more, sixteen pixels a
// round, two rounds a turn. Windows reach no further than `highest`, the last source pixel the
// row reads; the pixels from the first round whose windows would pass it on are left to the
// caller. Returns the pixels done.
template <class Picks, class Op>
[[gnu::always_inline, gnu::target("avx2")]] inline std::ptrdiff_t
stepped_rounds(const Op& op, std::uint16_t* __restrict destination,
               const std::uint16_t* __restrict source_row, std::int64_t position, std::int32_t step,
               std::ptrdiff_t count, std::int64_t highest) {
    // A copy of the rule's state that no store to the row can reach, so it stays in registers.
    const Op rule = op;
    const Picks picks(step);
    LanePositions positions(position, step);
    const std::int64_t round = std::int64_t{step} * pixel_lanes;
    std::ptrdiff_t i = 0;
    // Windows only move on along the row, so the second round fitting means the first does.
    for (; i + 2 * pixel_lanes <= count && picks.fits(position + round, highest);
         i += 2 * pixel_lanes) {
        LanePositions second = positions;
        second.advance();
        stepped_round(rule, picks, destination + i, source_row, position, positions);
        stepped_round(rule, picks, destination + i + pixel_lanes, source_row, position + round,
                      second);
        positions = second;
        positions.advance();
        position += 2 * round;
    }
    if (i + pixel_lanes <= count && picks.fits(position, highest)) {
        stepped_round(rule, picks, destination + i, source_row, position, positions);
        i += pixel_lanes;
    }
    return i;
}

template <class Op>
[[gnu::target("avx2")]] std::ptrdiff_t
stepped_lanes_avx2(const Op& op, std::uint16_t* __restrict destination,
                   const std::uint16_t* __restrict source_row, std::int64_t position,
                   std::int32_t step, std::ptrdiff_t count, std::int64_t highest) {
    return stepped_rounds<HalfWindowPicks>(op, destination, source_row, position, step, count,
                                           highest);
}

// With AVX-512 the rounds left take windows loaded up to `highest`, and the last one's loads and
// stores are masked to the pixels it has: the whole row is done.
template <class Op>
[[gnu::target("avx2,avx512bw,avx512vl")]] std::ptrdiff_t
stepped_lanes_avx512(const Op& op, std::uint16_t* __restrict destination,
                     const std::uint16_t* __restrict source_row, std::int64_t position,
                     std::int32_t step, std::ptrdiff_t count, std::int64_t highest) {
    std::ptrdiff_t done = stepped_rounds<WordPermutePicks>(op, destination, source_row, position,
                                                           step, count, highest);
    const WordPermutePicks picks(step);
    std::int64_t start = position + std::int64_t{step} * done;
    LanePositions positions(start, step);
    while (done < count) {
        const std::ptrdiff_t left = std::min<std::ptrdiff_t>(count - done, pixel_lanes);
        const auto lanes = static_cast<__mmask16>(0xFFFFu >> (pixel_lanes - left));
        std::uint16_t* rest = destination + done;
        const PixelLanes source = {reinterpret_cast<PixelLanes::Vector>(
            picks.pixels_up_to(source_row, start, positions, highest))};
        const PixelLanes under = {
            reinterpret_cast<PixelLanes::Vector>(_mm256_maskz_loadu_epi16(lanes, rest))};
        _mm256_mask_storeu_epi16(rest, lanes,
                                 reinterpret_cast<__m256i>(op.combine(under, source).lanes));
        done += left;
        start += std::int64_t{step} * pixel_lanes;
        positions.advance();
    }
    return count;
}

} // namespace row_loops

#endif
