// The row loops of a row operation, written once for every combine rule: an operation
// derives from RuleRowOp<itself> and provides
//     template <class Pixels> [[gnu::always_inline]] Pixels combine(Pixels, Pixels) const;
// for one pixel (std::uint16_t) and for a vector of them (PixelLanes, WidePixelLanes), written
// once with the helpers of skin_ui/raster/pixel_lanes.h. The rule, like those helpers, is always
// inlined: the vector loops are compiled for the processor's vector units alone, and a call out
// of one would pass vectors by another target's conventions (builds that inline less, such as
// the sanitizers', break otherwise).
// The loops are compiled (and the rule inlined into them) in the operation's own source file,
// which includes skin_ui/raster/rule_row_op_loops.h and instantiates RuleRowOp for its type.
//
// An operation whose state picks among a few rules (flags, say) may hide with_rule with its own,
// which hands the loops the rule for its state as a type of its own: the choice is then made once
// a row, and each rule gets loops without a test inside them.
#pragma once

#include "skin_ui/raster/row_op.h"

#include <cstdint>
#include <memory>

template <class Op>
class RuleRowOp : public RowOp {
public:
    void copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                  int source_row, int source_column) const override;
    void copy_row_stepped(std::uint16_t* first, std::uint16_t* last,
                          const std::uint16_t* source_row, std::int32_t position, std::int32_t step,
                          int source_row_index) const override;
    void copy_rows_planned(std::uint16_t* const* firsts, int rows, const std::uint16_t* source_row,
                           SteppedRowPlan& plan, int source_row_index) const override;
    void copy_row_shifted(std::uint16_t* destination, const std::uint16_t* source_row,
                          std::int32_t position, int count, int shift,
                          int source_row_index) const override;
    void copy_row_wrapped(std::uint16_t* destination, const std::uint16_t* source_row,
                          std::int32_t position, int count, int shift, std::int32_t wrap_start,
                          std::int32_t wrap_end, int source_row_index) const override;
    bool reads_source_position() const override { return false; }
    std::unique_ptr<RowOp> clone() const override;

    // Runs `loop` with the rule the loops apply: here the operation itself.
    template <class Loop>
    void with_rule(Loop&& loop) const {
        loop(static_cast<const Op&>(*this));
    }
};
