// Plain copy: every destination pixel becomes its source pixel.
#pragma once

#include "skin_ui/raster/rule_row_op.h"

class CopyRowOp final : public RuleRowOp<CopyRowOp> {
public:
    template <class Pixels>
    [[gnu::always_inline]] Pixels combine(Pixels, Pixels source) const {
        return source;
    }

    // A straight copy of the row.
    void copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                  int source_row, int source_column) const override;
};

extern template class RuleRowOp<CopyRowOp>;
