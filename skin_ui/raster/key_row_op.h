// Row operations that choose between source and destination without mixing them.
#pragma once

#include "skin_ui/raster/pixel_lanes.h"
#include "skin_ui/raster/rule_row_op.h"

// Copies the source except its key-coloured (transparent) pixels.
class KeyRowOp final : public RuleRowOp<KeyRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels destination, Pixels source) const {
        return choose(source == transparent_rgb565, destination, source);
    }
};

// Copies only the source pixels that carry the drawn mark.
class MarkedOnlyRowOp final : public RuleRowOp<MarkedOnlyRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels destination, Pixels source) const {
        return choose((source & drawn_mark) != 0, source, destination);
    }
};

extern template class RuleRowOp<KeyRowOp>;
extern template class RuleRowOp<MarkedOnlyRowOp>;
