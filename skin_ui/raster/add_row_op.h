// Additive row operations: the source plus a fraction of the destination, as a plain 16-bit sum
// that does not saturate (a channel's carry runs into the next one up; a carry out of red is
// lost). Key-coloured source pixels leave the destination; marked source pixels are copied as
// they are.
#pragma once

#include "skin_ui/raster/pixel_lanes.h"
#include "skin_ui/raster/rule_row_op.h"

class AddQuarterRowOp final : public RuleRowOp<AddQuarterRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels destination, Pixels source) const {
        return choose(source == transparent_rgb565, destination,
                      choose((source & drawn_mark) != 0, source,
                             Pixels(source + quarter_rgb565(destination))));
    }
};

class AddHalfRowOp final : public RuleRowOp<AddHalfRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels destination, Pixels source) const {
        return choose(
            source == transparent_rgb565, destination,
            choose((source & drawn_mark) != 0, source, Pixels(source + half_rgb565(destination))));
    }
};

class AddThreeQuartersRowOp final : public RuleRowOp<AddThreeQuartersRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels destination, Pixels source) const {
        return choose(
            source == transparent_rgb565, destination,
            choose((source & drawn_mark) != 0, source,
                   Pixels(source + half_rgb565(destination) + quarter_rgb565(destination))));
    }
};

extern template class RuleRowOp<AddQuarterRowOp>;
extern template class RuleRowOp<AddHalfRowOp>;
extern template class RuleRowOp<AddThreeQuartersRowOp>;
