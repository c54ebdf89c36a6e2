// Span loops that work two RGB565 pixels at a time on 32-bit words. A first pixel at an address
// that is not a multiple of 4 and a last pixel that ends on such an address are done alone; the
// words between are handled in fixed blocks that the compiler turns into vector code.
//
// The word function receives either a word of two pixels or a single pixel in the low half; it
// must treat both halves alike and keep each half's result within it (masked shifts and sums
// that cannot carry out of a pixel), so that a single pixel is its word's low half.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pixel_pairs {

constexpr std::ptrdiff_t block_words = 8;

// Always inlined, so that a caller compiled for wider vectors widens the loop too.
template <class WordFunction>
[[gnu::always_inline]] inline void rewrite_span(std::uint16_t* first, std::uint16_t* last,
                                                WordFunction word_function) {
    if (first >= last) {
        return;
    }
    if (reinterpret_cast<std::uintptr_t>(first) % 4 != 0) {
        *first = static_cast<std::uint16_t>(word_function(std::uint32_t{*first}));
        ++first;
    }
    const std::ptrdiff_t words = (last - first) / 2;
    auto* bytes = reinterpret_cast<unsigned char*>(first);
    std::ptrdiff_t i = 0;
    for (; i + block_words <= words; i += block_words) {
        for (std::ptrdiff_t j = 0; j < block_words; ++j) {
            std::uint32_t word;
            std::memcpy(&word, bytes + 4 * (i + j), 4);
            word = word_function(word);
            std::memcpy(bytes + 4 * (i + j), &word, 4);
        }
    }
    for (; i < words; ++i) {
        std::uint32_t word;
        std::memcpy(&word, bytes + 4 * i, 4);
        word = word_function(word);
        std::memcpy(bytes + 4 * i, &word, 4);
    }
    if (first + 2 * words != last) {
        std::uint16_t* pixel = last - 1;
        *pixel = static_cast<std::uint16_t>(word_function(std::uint32_t{*pixel}));
    }
}

} // namespace pixel_pairs
