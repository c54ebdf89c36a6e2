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
    static constexpr std::int32_t add_flags = add_whole | add_half | add_quarter;

    explicit BlendRowOp(std::int32_t flags = 0)
        : flags_(flags) {}

    std::int32_t flags() const { return flags_; }

    // The loops get the rule of this operation's flags, each flag set with loops of its own.
    template <class Loop>
    void with_rule(Loop&& loop) const;

private:
    std::int32_t flags_;
};

// The blend for the flags in `Adds`, fixed when the loops are compiled.
template <std::int32_t Adds>
struct BlendRule {
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels destination, Pixels source) const {
        Pixels sum = source;
        if constexpr ((Adds & BlendRowOp::add_whole) != 0) {
            sum = Pixels(sum + destination);
        }
        if constexpr ((Adds & BlendRowOp::add_half) != 0) {
            sum = Pixels(sum + half_rgb565(destination));
        }
        if constexpr ((Adds & BlendRowOp::add_quarter) != 0) {
            sum = Pixels(sum + quarter_rgb565(destination));
        }
        return choose(source == transparent_rgb565, every_pixel<Pixels>(transparent_rgb565),
                      choose((source & drawn_mark) != 0, Pixels(destination | drawn_mark), sum));
    }
};

template <class Loop>
void BlendRowOp::with_rule(Loop&& loop) const {
    switch (flags_ & add_flags) {
    case 0:
        return loop(BlendRule<0>{});
    case add_quarter:
        return loop(BlendRule<add_quarter>{});
    case add_half:
        return loop(BlendRule<add_half>{});
    case add_half | add_quarter:
        return loop(BlendRule<add_half | add_quarter>{});
    case add_whole:
        return loop(BlendRule<add_whole>{});
    case add_whole | add_quarter:
        return loop(BlendRule<add_whole | add_quarter>{});
    case add_whole | add_half:
        return loop(BlendRule<add_whole | add_half>{});
    default:
        return loop(BlendRule<add_flags>{});
    }
}

extern template class RuleRowOp<BlendRowOp>;
