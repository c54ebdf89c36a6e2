// The stepped row loop in vector form on x86-64, for steps of up to one source pixel, that is for
// stretching up: a vector of destination pixels a round. The source pixels a round needs lie
// within as many from its first one on, so they are loaded whole and every lane picks its own
// pixel out of them: with AVX-512 by one word permute over 32, with AVX2 (whose byte shuffle stays
// within each half of the vector) in two halves of eight, each from its own window.
//
// Only the loop bodies of the row operations include this; elsewhere the plain loop runs alone.
#pragma once

#include "skin_ui/raster/processor_vectors.h"

#if HAS_X86_VECTOR_FORMS

#include "skin_ui/raster/pixel_lanes.h"
#include "skin_ui/raster/stepped_row_plan.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
    using Lanes = PixelLanes;
    using Positions = LanePositions;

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

// The positions of a round's 32 pixels, as LanePositions holds sixteen.
struct WideLanePositions {
    [[gnu::target("avx2,avx512bw,avx512vl")]] WideLanePositions(std::int64_t position,
                                                                std::int32_t step)
        : lanes(_mm512_add_epi16(
              _mm512_set1_epi16(static_cast<short>(position)),
              _mm512_mullo_epi16(_mm512_set1_epi16(static_cast<short>(step)), lane_numbers())))
        , round_step(_mm512_set1_epi16(static_cast<short>(step * WidePixelLanes::count))) {}
    [[gnu::target("avx2,avx512bw,avx512vl")]] void advance() {
        lanes = _mm512_add_epi16(lanes, round_step);
    }

    // 0 to 31, lane by lane.
    [[gnu::target("avx2,avx512bw,avx512vl")]] static __m512i lane_numbers() {
        alignas(64) static constexpr std::uint16_t numbers[WidePixelLanes::count] = {
            0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
        return _mm512_load_si512(numbers);
    }

    __m512i lanes;
    __m512i round_step;
};

// AVX-512 (BW): 32 pixels a round from one window of 32, which the lanes pick from by a word
// permute across the whole vector. Rounds whose window would pass `highest` load it masked
// (pixels_up_to), so that no load reaches past the row.
struct WordPermutePicks {
    using Lanes = WidePixelLanes;
    using Positions = WideLanePositions;

    explicit WordPermutePicks(std::int32_t) {}

    bool fits(std::int64_t position, std::int64_t highest) const {
        return (position >> 10) + Lanes::count - 1 <= highest;
    }

    [[gnu::target("avx2,avx512bw,avx512vl")]] __m512i pixels(const std::uint16_t* source_row,
                                                             std::int64_t position,
                                                             const Positions& positions) const {
        return pick(positions, _mm512_loadu_si512(source_row + (position >> 10)));
    }

    [[gnu::target("avx2,avx512bw,avx512vl")]] __m512i pixels_up_to(const std::uint16_t* source_row,
                                                                   std::int64_t position,
                                                                   const Positions& positions,
                                                                   std::int64_t highest) const {
        const std::int64_t first = position >> 10;
        const auto loaded = std::min<std::int64_t>(highest - first + 1, Lanes::count);
        return pick(positions, _mm512_maskz_loadu_epi16(
                                   static_cast<__mmask32>((std::uint64_t{1} << loaded) - 1),
                                   source_row + first));
    }

    // Each lane's source pixel counted from the round's first one: 0 to 31, and the permute
    // reads only those five bits.
    [[gnu::target("avx2,avx512bw,avx512vl")]] static __m512i pick(const Positions& positions,
                                                                  __m512i window) {
        const __m512i indices = _mm512_srli_epi16(positions.lanes, 10);
        const __m512i picks =
            _mm512_sub_epi16(indices, _mm512_broadcastw_epi16(_mm512_castsi512_si128(indices)));
        return _mm512_permutexvar_epi16(picks, window);
    }
};

// One round whose window the caller has checked. Written for each vector width apart (here and
// beside stepped_lanes_avx512), each compiled for its own vector units: a loop of one width may
// not call into another's.
template <class Picks, class Op>
[[gnu::always_inline, gnu::target("avx2")]] inline void
stepped_round(const Op& rule, const Picks& picks, std::uint16_t* __restrict destination,
              const std::uint16_t* __restrict source_row, std::int64_t position,
              const typename Picks::Positions& positions) {
    using Lanes = typename Picks::Lanes;
    const Lanes source = {
        reinterpret_cast<typename Lanes::Vector>(picks.pixels(source_row, position, positions))};
    store_lanes(destination, rule.combine(load_lanes<Lanes>(destination), source));
}

// Rows that do not overlap, at a step of 0 to 1024 from a position of 0 or more, a vector of
// pixels a round, two rounds a turn. Windows reach no further than `highest`, the last source
// pixel the row reads; the pixels from the first round whose windows would pass it on are left to
// the caller. Returns the pixels done.
template <class Picks, class Op>
[[gnu::always_inline, gnu::target("avx2")]] inline std::ptrdiff_t
stepped_rounds(const Op& op, std::uint16_t* __restrict destination,
               const std::uint16_t* __restrict source_row, std::int64_t position, std::int32_t step,
               std::ptrdiff_t count, std::int64_t highest) {
    constexpr int lanes = Picks::Lanes::count;
    // A copy of the rule's state that no store to the row can reach, so it stays in registers.
    const Op rule = op;
    const Picks picks(step);
    typename Picks::Positions positions(position, step);
    const std::int64_t round = std::int64_t{step} * lanes;
    std::ptrdiff_t i = 0;
    // Windows only move on along the row, so the second round fitting means the first does.
    for (; i + 2 * lanes <= count && picks.fits(position + round, highest); i += 2 * lanes) {
        typename Picks::Positions second = positions;
        second.advance();
        stepped_round(rule, picks, destination + i, source_row, position, positions);
        stepped_round(rule, picks, destination + i + lanes, source_row, position + round, second);
        positions = second;
        positions.advance();
        position += 2 * round;
    }
    if (i + lanes <= count && picks.fits(position, highest)) {
        stepped_round(rule, picks, destination + i, source_row, position, positions);
        i += lanes;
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

// The pixels of one round of a plan (skin_ui/raster/stepped_row_plan.h): its two windows of eight
// side by side, and one byte shuffle picking each lane's pixel out of its half's window. The
// rounds are bound by their loads, so both windows' places come in one.
[[gnu::always_inline, gnu::target("avx2")]] inline PixelLanes
planned_pixels(const std::uint16_t* source_row, const SteppedRowPlan::Round& round) {
    std::uint64_t windows;
    std::memcpy(&windows, round.windows, sizeof windows);
    const auto* low = source_row + static_cast<std::int32_t>(windows);
    const auto* high = source_row + static_cast<std::int32_t>(windows >> 32);
    const __m256i both = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
    const __m256i picks = _mm256_load_si256(reinterpret_cast<const __m256i*>(round.picks));
    return {reinterpret_cast<PixelVector256>(_mm256_shuffle_epi8(both, picks))};
}

// AVX2 over `count` whole rounds of a plan, sixteen pixels each, on `Rows` rows (1 or 2) from
// the same source row, from `offset` pixels on in each: the rows share each round's pixels.
template <int Rows, class Op>
[[gnu::target("avx2")]] void
planned_lanes_avx2(const Op& op, std::uint16_t* const* destinations, std::ptrdiff_t offset,
                   const std::uint16_t* __restrict source_row, const SteppedRowPlan::Round* rounds,
                   std::ptrdiff_t count) {
    // A copy of the rule's state that no store to the row can reach, so it stays in registers.
    const Op rule = op;
    std::uint16_t* rows[Rows];
    for (int k = 0; k < Rows; ++k) {
        rows[k] = destinations[k] + offset;
    }
    for (std::ptrdiff_t r = 0; r < count; ++r) {
        const PixelLanes source = planned_pixels(source_row, rounds[r]);
        for (int k = 0; k < Rows; ++k) {
            std::uint16_t* to = rows[k] + r * pixel_lanes;
            store_lanes(to, rule.combine(load_lanes<PixelLanes>(to), source));
        }
    }
}

// One round of a plan over destination[0 .. 16) of which only lanes `from` to `to` (exclusive)
// take the rule's result: the others are stored as they were loaded.
template <class Op>
[[gnu::target("avx2")]] void
planned_part_avx2(const Op& rule, std::uint16_t* __restrict destination,
                  const std::uint16_t* __restrict source_row, const SteppedRowPlan::Round& round,
                  int from, int to) {
    const __m256i lane = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m256i kept =
        _mm256_and_si256(_mm256_cmpgt_epi16(lane, _mm256_set1_epi16(static_cast<short>(from - 1))),
                         _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(to)), lane));
    const PixelLanes under = load_lanes<PixelLanes>(destination);
    store_lanes(destination, choose(LaneMask{reinterpret_cast<LaneMask::Vector>(kept)},
                                    rule.combine(under, planned_pixels(source_row, round)), under));
}

// As stepped_round and stepped_rounds, with AVX-512.
template <class Picks, class Op>
[[gnu::always_inline, gnu::target("avx2,avx512bw,avx512vl")]] inline void
wide_stepped_round(const Op& rule, const Picks& picks, std::uint16_t* __restrict destination,
                   const std::uint16_t* __restrict source_row, std::int64_t position,
                   const typename Picks::Positions& positions) {
    using Lanes = typename Picks::Lanes;
    const Lanes source = {
        reinterpret_cast<typename Lanes::Vector>(picks.pixels(source_row, position, positions))};
    store_lanes(destination, rule.combine(load_lanes<Lanes>(destination), source));
}

template <class Picks, class Op>
[[gnu::always_inline, gnu::target("avx2,avx512bw,avx512vl")]] inline std::ptrdiff_t
wide_stepped_rounds(const Op& op, std::uint16_t* __restrict destination,
                    const std::uint16_t* __restrict source_row, std::int64_t position,
                    std::int32_t step, std::ptrdiff_t count, std::int64_t highest) {
    constexpr int lanes = Picks::Lanes::count;
    // A copy of the rule's state that no store to the row can reach, so it stays in registers.
    const Op rule = op;
    const Picks picks(step);
    typename Picks::Positions positions(position, step);
    const std::int64_t round = std::int64_t{step} * lanes;
    std::ptrdiff_t i = 0;
    // Windows only move on along the row, so the second round fitting means the first does.
    for (; i + 2 * lanes <= count && picks.fits(position + round, highest); i += 2 * lanes) {
        typename Picks::Positions second = positions;
        second.advance();
        wide_stepped_round(rule, picks, destination + i, source_row, position, positions);
        wide_stepped_round(rule, picks, destination + i + lanes, source_row, position + round,
                           second);
        positions = second;
        positions.advance();
        position += 2 * round;
    }
    if (i + lanes <= count && picks.fits(position, highest)) {
        wide_stepped_round(rule, picks, destination + i, source_row, position, positions);
        i += lanes;
    }
    return i;
}

// The first `count` pixels (1 to 32) of a round, their window loaded up to `highest` and their
// loads and stores masked to them.
template <class Op>
[[gnu::always_inline, gnu::target("avx2,avx512bw,avx512vl")]] inline void
stepped_masked_round(const Op& rule, std::uint16_t* __restrict destination,
                     const std::uint16_t* __restrict source_row, std::int64_t position,
                     const WideLanePositions& positions, std::ptrdiff_t count,
                     std::int64_t highest) {
    const auto kept = static_cast<__mmask32>((std::uint64_t{1} << count) - 1);
    const WidePixelLanes source = {reinterpret_cast<PixelVector512>(
        WordPermutePicks(0).pixels_up_to(source_row, position, positions, highest))};
    const WidePixelLanes under = {
        reinterpret_cast<PixelVector512>(_mm512_maskz_loadu_epi16(kept, destination))};
    _mm512_mask_storeu_epi16(destination, kept,
                             reinterpret_cast<__m512i>(rule.combine(under, source).lanes));
}

// With AVX-512 the pixels before the destination's first aligned vector take one masked round,
// so that no store straddles two cache lines; the rounds left after the whole ones take windows
// loaded up to `highest`, the last one masked to the pixels it has: the whole row is done.
template <class Op>
[[gnu::target("avx2,avx512bw,avx512vl")]] std::ptrdiff_t
stepped_lanes_avx512(const Op& op, std::uint16_t* __restrict destination,
                     const std::uint16_t* __restrict source_row, std::int64_t position,
                     std::int32_t step, std::ptrdiff_t count, std::int64_t highest) {
    constexpr int lanes = WidePixelLanes::count;
    const Op rule = op;
    std::ptrdiff_t done =
        std::min<std::ptrdiff_t>(pixels_to_lane_alignment<WidePixelLanes>(destination), count);
    if (done > 0) {
        stepped_masked_round(rule, destination, source_row, position,
                             WideLanePositions(position, step), done, highest);
    }
    done += wide_stepped_rounds<WordPermutePicks>(rule, destination + done, source_row,
                                                  position + std::int64_t{step} * done, step,
                                                  count - done, highest);
    std::int64_t start = position + std::int64_t{step} * done;
    WideLanePositions positions(start, step);
    while (done < count) {
        const std::ptrdiff_t left = std::min<std::ptrdiff_t>(count - done, lanes);
        stepped_masked_round(rule, destination + done, source_row, start, positions, left, highest);
        done += left;
        start += std::int64_t{step} * lanes;
        positions.advance();
    }
    return count;
}

} // namespace row_loops

#endif
