// Draws a frame picture over another: key-coloured source pixels become the key colour, marked
// source pixels let the destination show through (marked), every other source pixel is added to
// the parts of the destination the flags choose (0x100: all of it, 0x80: a half, 0x40: a quarter)
// as a plain 16-bit sum without saturation. With flags 0 the source replaces the destination.
#pragma once

#include "skin_ui/raster/pixel_lanes.h"
#include "skin_ui/raster/rule_row_op.h"

#include <cstdint>

class BlendRowOp final : public RuleRowOp<BlendRowOp> {
public:
    static constexpr std::int32_t add_whole = 0x100;
    static constexpr std::int32_t add_half = 0x80;
    static constexpr std::int32_t add_quarter = 0x40;

    explicit BlendRowOp(std::int32_t flags = 0)
        : flags_(flags) {}

    std::int32_t flags() const { return flags_; }

    template <class Pixels>
    Pixels combine(Pixels destination, Pixels source) const {
        Pixels sum = source;
        if ((flags_ & add_whole) != 0) {
            sum = Pixels(sum + destination);
        }
        if ((flags_ & add_half) != 0) {
            sum = Pixels(sum + half_rgb565(destination));
        }
        if ((flags_ & add_quarter) != 0) {
            sum = Pixels(sum + quarter_rgb565(destination));
        }
        return choose(source == transparent_rgb565, every_pixel<Pixels>(transparent_rgb565),
                      choose((source & drawn_mark) != 0, Pixels(destination | drawn_mark), sum));
    }

private:
    std::int32_t flags_;
};

extern template class RuleRowOp<BlendRowOp>;
