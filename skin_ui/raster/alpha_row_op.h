// A row operation chosen by an alpha level: 0-63 (and below) copy with the key, 64-127 add a
// quarter of the destination, 128-191 a half, 192-255 three quarters, 256 and above draw marked
// pixels only. It refers to one of five shared operations, which live for the whole process.
#pragma once

#include "skin_ui/raster/row_op.h"

#include <cstdint>
#include <memory>

class AlphaRowOp final : public RowOp {
public:
    explicit AlphaRowOp(std::int32_t level);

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
    bool reads_source_position() const override { return shared_->reads_source_position(); }
    std::unique_ptr<RowOp> clone() const override;

    // The shared operation this one applies.
    const RowOp& shared() const { return *shared_; }

private:
    // The table index of the shared operation.
    int index_;
    const RowOp* shared_;
};

// The shared operations of the alpha levels, index 0-4: KeyRowOp, AddQuarterRowOp, AddHalfRowOp,
// AddThreeQuartersRowOp, MarkedOnlyRowOp. Made on first use, so usable from any static
// initialiser, and destroyed at exit.
const RowOp& alpha_table_entry(int index);
