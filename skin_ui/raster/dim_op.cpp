#include "skin_ui/raster/dim_op.h"

#include "skin_ui/raster/pixel_pairs.h"

#include <algorithm>
#include <array>

namespace {

// The channel helpers on two pixels at once.
constexpr std::uint32_t half(std::uint32_t x) {
    return (x >> 1) & 0x7BEF7BEF;
}
constexpr std::uint32_t quarter(std::uint32_t x) {
    return (x >> 2) & 0x39E739E7;
}
constexpr std::uint32_t eighth(std::uint32_t x) {
    return (x >> 3) & 0x18E318E3;
}
constexpr std::uint32_t sixteenth(std::uint32_t x) {
    return (x >> 4) & 0x08610861;
}
// One unit of each channel in both pixels.
constexpr std::uint32_t unit = 0x08610861;

// Every channel c becomes about c x k / 16. No term of any row can carry or borrow across a
// channel, so each pixel of the word is scaled on its own.
template <int K>
constexpr std::uint32_t dim_word(std::uint32_t x) {
    if constexpr (K == 0) {
        return 0;
    } else if constexpr (K == 1) {
        return sixteenth(x);
    } else if constexpr (K == 2) {
        return eighth(x);
    } else if constexpr (K == 3) {
        return quarter(x) - sixteenth(x);
    } else if constexpr (K == 4) {
        return quarter(x);
    } else if constexpr (K == 5) {
        return quarter(x) + sixteenth(x) + unit;
    } else if constexpr (K == 6) {
        return half(x) - eighth(x);
    } else if constexpr (K == 7) {
        return half(x) - sixteenth(x);
    } else if constexpr (K == 8) {
        return half(x);
    } else if constexpr (K == 9) {
        return half(x) + sixteenth(x) + unit;
    } else if constexpr (K == 10) {
        return half(x) + eighth(x) + unit;
    } else if constexpr (K == 11) {
        return half(x) + eighth(x) + sixteenth(x) + unit;
    } else if constexpr (K == 12) {
        return x - quarter(x);
    } else if constexpr (K == 13) {
        return x - quarter(x) + sixteenth(x);
    } else if constexpr (K == 14) {
        return x - eighth(x);
    } else if constexpr (K == 15) {
        return x - sixteenth(x);
    } else {
        return x;
    }
}

template <int K>
void dim_span(std::uint16_t* first, std::uint16_t* last) {
    if constexpr (K == 16) {
        (void)first;
        (void)last;
    } else {
        // The single pixels of a span's ends come in the low half only; the unit added to the
        // empty high half is dropped when the result is narrowed to 16 bits.
        pixel_pairs::rewrite_span(first, last, [](std::uint32_t x) { return dim_word<K>(x); });
    }
}

template <std::size_t... K>
constexpr std::array<DimOp::SpanFunction, sizeof...(K)>
make_span_functions(std::index_sequence<K...>) {
    return {&dim_span<static_cast<int>(K)>...};
}

constexpr auto span_functions = make_span_functions(std::make_index_sequence<17>());

} // namespace

DimOp::DimOp(std::int32_t level)
    : sixteenths_(static_cast<int>(std::clamp<std::int64_t>((std::int64_t{level} + 8) / 16, 0, 16)))
    , function_(span_functions[static_cast<std::size_t>(sixteenths_)]) {}

void DimOp::apply(std::uint16_t* first, std::uint16_t* last) const {
    function_(first, last);
}
