// Copies the source and marks every pixel it changes: a source pixel equal to the destination is
// written as it is, any other gets the drawn mark. Used to bring back a region after drawing into
// a copy of it, so that whatever was drawn is marked.
#pragma once

#include "skin_ui/raster/pixel_lanes.h"
#include "skin_ui/raster/rule_row_op.h"

class MarkChangedRowOp final : public RuleRowOp<MarkChangedRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels destination, Pixels source) const {
        return choose(source == destination, source, Pixels(source | drawn_mark));
    }

    // The row by whole vectors where it is long enough.
    void copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                  int source_row, int source_column) const override;
};

extern template class RuleRowOp<MarkChangedRowOp>;
