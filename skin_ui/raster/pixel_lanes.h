// RGB565 pixels in one vector register, sixteen (PixelLanes) or thirty-two (WidePixelLanes), and
// what the combine rules need to treat them as they treat a single pixel: the channel helpers,
// comparisons giving a mask per lane, a lane-wise choice and a constant in every lane. A rule
// written with these compiles for one pixel (std::uint16_t) and for a vector of either width
// alike, with the same result in every lane.
//
// The vector is kept inside a struct so that passing it between functions does not depend on the
// processor's vector width; all of it is inlined into the loops.
#pragma once

#include "skin_ui/raster/rgb565.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

using PixelVector256 = std::uint16_t __attribute__((vector_size(32)));
using PixelVector512 = std::uint16_t __attribute__((vector_size(64)));

template <class V>
struct BasicPixelLanes {
    using Vector = V;
    static constexpr int count = sizeof(V) / sizeof(std::uint16_t);
    Vector lanes;
};

// All bits of a lane set where a comparison holds, none where it does not.
template <class V>
struct BasicLaneMask {
    using Vector = decltype(V{} == V{});
    Vector lanes;
};

using PixelLanes = BasicPixelLanes<PixelVector256>;
using WidePixelLanes = BasicPixelLanes<PixelVector512>;
using LaneMask = BasicLaneMask<PixelVector256>;

constexpr int pixel_lanes = PixelLanes::count;

template <class V>
[[gnu::always_inline]] inline BasicPixelLanes<V> operator+(BasicPixelLanes<V> a,
                                                           BasicPixelLanes<V> b) {
    return {a.lanes + b.lanes};
}
template <class V>
[[gnu::always_inline]] inline BasicPixelLanes<V> operator&(BasicPixelLanes<V> a, std::uint16_t b) {
    return {a.lanes & b};
}
template <class V>
[[gnu::always_inline]] inline BasicPixelLanes<V> operator|(BasicPixelLanes<V> a, std::uint16_t b) {
    return {a.lanes | b};
}
template <class V>
[[gnu::always_inline]] inline BasicLaneMask<V> operator==(BasicPixelLanes<V> a,
                                                          BasicPixelLanes<V> b) {
    return {a.lanes == b.lanes};
}
template <class V>
[[gnu::always_inline]] inline BasicLaneMask<V> operator==(BasicPixelLanes<V> a, std::uint16_t b) {
    return {a.lanes == b};
}
template <class V>
[[gnu::always_inline]] inline BasicLaneMask<V> operator!=(BasicPixelLanes<V> a, std::uint16_t b) {
    return {a.lanes != b};
}

template <class V>
[[gnu::always_inline]] inline BasicPixelLanes<V> half_rgb565(BasicPixelLanes<V> p) {
    return {(p.lanes >> 1) & 0x7BEF};
}
template <class V>
[[gnu::always_inline]] inline BasicPixelLanes<V> quarter_rgb565(BasicPixelLanes<V> p) {
    return {(p.lanes >> 2) & 0x39E7};
}

// when ? chosen : otherwise, for one pixel or lane by lane.
inline std::uint16_t choose(bool when, std::uint16_t chosen, std::uint16_t otherwise) {
    return when ? chosen : otherwise;
}
template <class V>
[[gnu::always_inline]] inline BasicPixelLanes<V>
choose(BasicLaneMask<V> when, BasicPixelLanes<V> chosen, BasicPixelLanes<V> otherwise) {
    return {when.lanes ? chosen.lanes : otherwise.lanes};
}

// The pixel value in one pixel or in every lane.
template <class Pixels>
[[gnu::always_inline]] inline Pixels every_pixel(std::uint16_t value) {
    if constexpr (std::is_same_v<Pixels, std::uint16_t>) {
        return value;
    } else {
        return {typename Pixels::Vector{} + value};
    }
}

// The pixels from `pixels` up to the next address where a vector of `Lanes` lies aligned, so
// that no store of a whole vector straddles two cache lines.
template <class Lanes = PixelLanes>
std::ptrdiff_t pixels_to_lane_alignment(const std::uint16_t* pixels) {
    const auto misalignment = reinterpret_cast<std::uintptr_t>(pixels) % sizeof(Lanes);
    return static_cast<std::ptrdiff_t>((sizeof(Lanes) - misalignment) % sizeof(Lanes) /
                                       sizeof(std::uint16_t));
}

// A vector of pixels at any pixel address; may alias the pixels it is read from.
using UnalignedPixelVector256 [[gnu::vector_size(32), gnu::aligned(2), gnu::may_alias]] =
    std::uint16_t;
using UnalignedPixelVector512 [[gnu::vector_size(64), gnu::aligned(2), gnu::may_alias]] =
    std::uint16_t;

// The unaligned vector type is named directly in each: an attribute of an alias does not survive
// being passed through a template.
template <class Lanes = PixelLanes>
[[gnu::always_inline]] inline Lanes load_lanes(const std::uint16_t* pixels) {
    if constexpr (sizeof(Lanes) == 64) {
        return {*reinterpret_cast<const UnalignedPixelVector512*>(pixels)};
    } else {
        return {*reinterpret_cast<const UnalignedPixelVector256*>(pixels)};
    }
}

template <class Lanes>
[[gnu::always_inline]] inline void store_lanes(std::uint16_t* pixels, Lanes lanes) {
    if constexpr (sizeof(Lanes) == 64) {
        *reinterpret_cast<UnalignedPixelVector512*>(pixels) = lanes.lanes;
    } else {
        *reinterpret_cast<UnalignedPixelVector256*>(pixels) = lanes.lanes;
    }
}
