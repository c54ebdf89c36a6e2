// The stepped row loop in vector form on x86-64, for steps of up to one source pixel, that is for
// stretching up: sixteen destination pixels a round. The source pixels a round needs lie within
// the sixteen from its first one on, so they are loaded whole and every lane picks its own pixel
// out of them: with AVX-512 by one word permute over the sixteen, with AVX2 (whose byte shuffle
// stays within each half of the vector) in two halves of eight, each from its own window.
//
// Only the loop bodies of the row operations include this; elsewhere the plain loop runs alone.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define HAS_STEPPED_LANES_AVX2 1

#include "skin_ui/raster/pixel_lanes.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace row_loops {

// Whether the processor runs AVX2; asked once.
inline bool processor_has_avx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// Rows that do not overlap, at a step of 0 to 1024 from a position of 0 or more. Windows reach
// no further than `highest`, the last source pixel the row reads; the pixels from the first round
// that would pass it on are left to the caller. Returns the pixels done.
template <class Op>
[[gnu::target("avx2")]] std::ptrdiff_t
stepped_lanes_avx2(const Op& op, std::uint16_t* __restrict destination,
                   const std::uint16_t* __restrict source_row, std::int64_t position,
                   std::int32_t step, std::ptrdiff_t count, std::int64_t highest) {
    // Lane k holds the position of destination pixel i + k, in 16 bits: what a lane needs is its
    // source pixel's index modulo 64, and the positions' low 16 bits give that.
    alignas(32) std::uint16_t first_positions[pixel_lanes];
    for (int k = 0; k < pixel_lanes; ++k) {
        first_positions[k] = static_cast<std::uint16_t>(position + std::int64_t{step} * k);
    }
    __m256i positions = _mm256_load_si256(reinterpret_cast<const __m256i*>(first_positions));
    const __m256i round_step = _mm256_set1_epi16(static_cast<short>(step * pixel_lanes));
    // Spreads word 0 over the low half and word 8 over the high half.
    const __m256i spread_first = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, //
                                                  0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
    const __m256i seven = _mm256_set1_epi16(7);
    // Pixel n of a window is bytes 2n and 2n + 1.
    const __m256i byte_pair = _mm256_set1_epi16(0x0202);
    const __m256i high_byte = _mm256_set1_epi16(0x0100);
    const std::int64_t half_step = std::int64_t{step} * (pixel_lanes / 2);
    std::ptrdiff_t i = 0;
    for (; i + pixel_lanes <= count; i += pixel_lanes) {
        const std::int64_t low_first = position >> 10;
        const std::int64_t high_first = (position + half_step) >> 10;
        if (high_first + pixel_lanes / 2 - 1 > highest) {
            break;
        }
        // Each lane's source pixel counted from its half's first one: 0 to 7.
        const __m256i indices = _mm256_srli_epi16(positions, 10);
        const __m256i picks = _mm256_and_si256(
            _mm256_sub_epi16(indices, _mm256_shuffle_epi8(indices, spread_first)), seven);
        const __m256i control = _mm256_add_epi16(_mm256_mullo_epi16(picks, byte_pair), high_byte);
        const __m256i windows = _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(source_row + low_first))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(source_row + high_first)), 1);
        const PixelLanes source = {
            reinterpret_cast<PixelLanes::Vector>(_mm256_shuffle_epi8(windows, control))};
        store_lanes(destination + i, op.combine(load_lanes(destination + i), source));
        positions = _mm256_add_epi16(positions, round_step);
        position += 2 * half_step;
    }
    return i;
}

// Whether the processor permutes 16-bit lanes across a whole 256-bit vector (AVX-512 BW and VL).
inline bool processor_has_avx512_words() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vl") != 0;
    }();
    return has;
}

// As stepped_lanes_avx2, with one window of sixteen source pixels a round that the lanes pick from
// by a word permute.
template <class Op>
[[gnu::target("avx2,avx512bw,avx512vl")]] std::ptrdiff_t
stepped_lanes_avx512(const Op& op, std::uint16_t* __restrict destination,
                     const std::uint16_t* __restrict source_row, std::int64_t position,
                     std::int32_t step, std::ptrdiff_t count, std::int64_t highest) {
    alignas(32) std::uint16_t first_positions[pixel_lanes];
    for (int k = 0; k < pixel_lanes; ++k) {
        first_positions[k] = static_cast<std::uint16_t>(position + std::int64_t{step} * k);
    }
    __m256i positions = _mm256_load_si256(reinterpret_cast<const __m256i*>(first_positions));
    const __m256i round_step = _mm256_set1_epi16(static_cast<short>(step * pixel_lanes));
    const std::int64_t round = std::int64_t{step} * pixel_lanes;
    std::ptrdiff_t i = 0;
    for (; i + pixel_lanes <= count; i += pixel_lanes) {
        const std::int64_t first = position >> 10;
        if (first + pixel_lanes - 1 > highest) {
            break;
        }
        // Each lane's source pixel counted from the round's first one: 0 to 15, and the permute
        // reads only those four bits.
        const __m256i indices = _mm256_srli_epi16(positions, 10);
        const __m256i picks =
            _mm256_sub_epi16(indices, _mm256_broadcastw_epi16(_mm256_castsi256_si128(indices)));
        const __m256i window =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source_row + first));
        const PixelLanes source = {
            reinterpret_cast<PixelLanes::Vector>(_mm256_permutexvar_epi16(picks, window))};
        store_lanes(destination + i, op.combine(load_lanes(destination + i), source));
        positions = _mm256_add_epi16(positions, round_step);
        position += round;
    }
    return i;
}

} // namespace row_loops

#else
#define HAS_STEPPED_LANES_AVX2 0
#endif
