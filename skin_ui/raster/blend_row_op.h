// Draws a frame picture over another: key-coloured source pixels become the key colour, marked
// source pixels let the destination show through (marked), every other source pixel is added to
// the parts of the destination the flags choose (0x100: all of it, 0x80: a half, 0x40: a quarter)
// as a plain 16-bit sum without saturation. With flags 0 the source replaces the destination.
#pragma once

#include "skin_ui/raster/rgb565.h"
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

    std::uint16_t combine(std::uint16_t destination, std::uint16_t source) const {
        if (source == transparent_rgb565) {
            return transparent_rgb565;
        }
        if ((source & drawn_mark) != 0) {
            return static_cast<std::uint16_t>(destination | drawn_mark);
        }
        std::uint16_t sum = source;
        if ((flags_ & add_whole) != 0) {
            sum = static_cast<std::uint16_t>(sum + destination);
        }
        if ((flags_ & add_half) != 0) {
            sum = static_cast<std::uint16_t>(sum + half_rgb565(destination));
        }
        if ((flags_ & add_quarter) != 0) {
            sum = static_cast<std::uint16_t>(sum + quarter_rgb565(destination));
        }
        return sum;
    }

private:
    std::int32_t flags_;
};

extern template class RuleRowOp<BlendRowOp>;
