// A row operation combines RGB565 source pixels with the destination pixels they land on, one row
// per call (a stretch hands over the rows that share a source row together). Every concrete
// operation applies a single rule c(destination, source) in all its loops; the loops differ only
// in how they walk the source row.
//
// Each loop is also told the index of the source row it reads, and copy_row the column of its
// first source pixel: operations that look up a second picture at the same place need them; the
// others ignore them.
#pragma once

#include "skin_ui/raster/stepped_row_plan.h"

#include <cstdint>
#include <memory>

class RowOp {
public:
    virtual ~RowOp() = default;

    // destination[first .. last) from source[0 ..), one source pixel per destination pixel.
    // first < last.
    virtual void copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                          int source_row, int source_column) const = 0;

    // destination[first .. last) from source_row[position >> 10], position advancing by step
    // after each pixel (22.10 fixed point). first < last.
    virtual void copy_row_stepped(std::uint16_t* first, std::uint16_t* last,
                                  const std::uint16_t* source_row, std::int32_t position,
                                  std::int32_t step, int source_row_index) const = 0;

    // As copy_row_stepped(first, first + plan.count(), source_row, plan.position(), plan.step(),
    // source_row_index) for each first of firsts[0 .. rows), in that order: the rows of a stretch,
    // which all share the plan, and which repeat a source row where it stretches up. rows > 0.
    virtual void copy_rows_planned(std::uint16_t* const* firsts, int rows,
                                   const std::uint16_t* source_row, SteppedRowPlan& plan,
                                   int source_row_index) const {
        for (int k = 0; k < rows; ++k) {
            copy_row_stepped(firsts[k], firsts[k] + plan.count(), source_row, plan.position(),
                             plan.step(), source_row_index);
        }
    }

    // destination[i] from source_row[(position + i) >> shift] for i in [0, count).
    virtual void copy_row_shifted(std::uint16_t* destination, const std::uint16_t* source_row,
                                  std::int32_t position, int count, int shift,
                                  int source_row_index) const = 0;

    // destination[i] from source_row[p >> shift] for i in [0, count), p starting at position and
    // then becoming wrap_start when p + 1 = wrap_end, else p + 1.
    virtual void copy_row_wrapped(std::uint16_t* destination, const std::uint16_t* source_row,
                                  std::int32_t position, int count, int shift,
                                  std::int32_t wrap_start, std::int32_t wrap_end,
                                  int source_row_index) const = 0;

    // False when the loops ignore the source row and column they are told, so that rows lying
    // end to end in both surfaces may be handed over as one long row.
    virtual bool reads_source_position() const { return true; }

    // A new heap copy with the same state.
    virtual std::unique_ptr<RowOp> clone() const = 0;

protected:
    RowOp() = default;
    RowOp(const RowOp&) = default;
    RowOp& operator=(const RowOp&) = default;
};
