// Row operations that choose between source and destination without mixing them.
#pragma once

#include "skin_ui/raster/rgb565.h"
#include "skin_ui/raster/rule_row_op.h"

// Copies the source except its key-coloured (transparent) pixels.
class KeyRowOp final : public RuleRowOp<KeyRowOp> {
public:
    std::uint16_t combine(std::uint16_t destination, std::uint16_t source) const {
        return source == transparent_rgb565 ? destination : source;
    }
};

// Copies only the source pixels that carry the drawn mark.
class MarkedOnlyRowOp final : public RuleRowOp<MarkedOnlyRowOp> {
public:
    std::uint16_t combine(std::uint16_t destination, std::uint16_t source) const {
        return (source & drawn_mark) != 0 ? source : destination;
    }
};

extern template class RuleRowOp<KeyRowOp>;
extern template class RuleRowOp<MarkedOnlyRowOp>;
