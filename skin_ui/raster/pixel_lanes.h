// Sixteen RGB565 pixels in one vector register, and what the combine rules need to treat them as
// they treat a single pixel: the channel helpers, comparisons giving a mask per lane, a lane-wise
// choice and a constant in every lane. A rule written with these compiles for one pixel
// (std::uint16_t) and for sixteen (PixelLanes) alike, with the same result in every lane.
//
// The vector is kept inside a struct so that passing it between functions does not depend on the
// processor's vector width; all of it is inlined into the loops.
#pragma once

#include "skin_ui/raster/rgb565.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct PixelLanes {
    using Vector = std::uint16_t __attribute__((vector_size(32)));
    Vector lanes;
};

// All bits of a lane set where a comparison holds, none where it does not.
struct LaneMask {
    using Vector = std::int16_t __attribute__((vector_size(32)));
    Vector lanes;
};

constexpr int pixel_lanes = sizeof(PixelLanes) / sizeof(std::uint16_t);

inline PixelLanes operator+(PixelLanes a, PixelLanes b) {
    return {a.lanes + b.lanes};
}
inline PixelLanes operator&(PixelLanes a, std::uint16_t b) {
    return {a.lanes & b};
}
inline PixelLanes operator|(PixelLanes a, std::uint16_t b) {
    return {a.lanes | b};
}
inline LaneMask operator==(PixelLanes a, PixelLanes b) {
    return {a.lanes == b.lanes};
}
inline LaneMask operator==(PixelLanes a, std::uint16_t b) {
    return {a.lanes == b};
}
inline LaneMask operator!=(PixelLanes a, std::uint16_t b) {
    return {a.lanes != b};
}

inline PixelLanes half_rgb565(PixelLanes p) {
    return {(p.lanes >> 1) & 0x7BEF};
}
inline PixelLanes quarter_rgb565(PixelLanes p) {
    return {(p.lanes >> 2) & 0x39E7};
}

// when ? chosen : otherwise, for one pixel or lane by lane.
inline std::uint16_t choose(bool when, std::uint16_t chosen, std::uint16_t otherwise) {
    return when ? chosen : otherwise;
}
inline PixelLanes choose(LaneMask when, PixelLanes chosen, PixelLanes otherwise) {
    return {when.lanes ? chosen.lanes : otherwise.lanes};
}

// The pixel value in one pixel or in every lane.
template <class Pixels>
Pixels every_pixel(std::uint16_t value) {
    if constexpr (std::is_same_v<Pixels, PixelLanes>) {
        return {PixelLanes::Vector{} + value};
    } else {
        return value;
    }
}

// The pixels from `pixels` up to the next address where a vector of them lies aligned, so that
// no store of a whole vector straddles two cache lines.
inline std::ptrdiff_t pixels_to_lane_alignment(const std::uint16_t* pixels) {
    const auto misalignment = reinterpret_cast<std::uintptr_t>(pixels) % sizeof(PixelLanes);
    return static_cast<std::ptrdiff_t>((sizeof(PixelLanes) - misalignment) % sizeof(PixelLanes) /
                                       sizeof(std::uint16_t));
}

// Sixteen pixels at any pixel address; may alias the pixels it is read from.
using UnalignedPixelVector [[gnu::vector_size(32), gnu::aligned(2), gnu::may_alias]] =
    std::uint16_t;

inline PixelLanes load_lanes(const std::uint16_t* pixels) {
    return {*reinterpret_cast<const UnalignedPixelVector*>(pixels)};
}

inline void store_lanes(std::uint16_t* pixels, PixelLanes lanes) {
    *reinterpret_cast<UnalignedPixelVector*>(pixels) = lanes.lanes;
}
