/*
 * Maps an alpha level to one of five shared row operations and forwards the row calls to it. The
 * level is turned into a table index once, at construction. Index and pointer belong together from
 * then on: the forwarding picks a concrete type by the index and casts the pointer to it without a
 * check.
 */
#include "skin_ui/raster/alpha_row_op.h"

#include "skin_ui/raster/add_row_op.h"
#include "skin_ui/raster/key_row_op.h"

#include <algorithm>

// An index outside the table takes the nearest end: -1 gives the key copy, 9 the marked-only
// operation.
const RowOp& alpha_table_entry(int index) {
    // Function-local, so that the table exists before any caller, whatever the order in which
    // static objects are made.
    static const KeyRowOp key;
    static const AddQuarterRowOp add_quarter;
    static const AddHalfRowOp add_half;
    static const AddThreeQuartersRowOp add_three_quarters;
    static const MarkedOnlyRowOp marked_only;
    // The order must match the cases of with_shared. Swapping two entries here alone would make
    // its casts name the wrong type.
    static const RowOp* const table[] = {&key, &add_quarter, &add_half, &add_three_quarters,
                                         &marked_only};
    return *table[std::clamp(index, 0, 4)];
}

namespace {

// Calls run with the shared operation as its own (final) type, so that the row loop it calls is
// a direct call: a row costs one virtual call, as with any other operation.
template <class Run>
void with_shared(int index, const RowOp& shared, Run run) {
    switch (index) {
    case 0:
        run(static_cast<const KeyRowOp&>(shared));
        break;
    case 1:
        run(static_cast<const AddQuarterRowOp&>(shared));
        break;
    case 2:
        run(static_cast<const AddHalfRowOp&>(shared));
        break;
    case 3:
        run(static_cast<const AddThreeQuartersRowOp&>(shared));
        break;
    // Index 4, the only one left, because the constructor clamps the index to 0-4.
    default:
        run(static_cast<const MarkedOnlyRowOp&>(shared));
        break;
    }
}

} // namespace

// The division drops the remainder, so 130 gives 2, 255 gives 3 and 256 gives 4; the clamp takes
// 1000 / 64 = 15 down to 4 and negative results up to 0. index_ is declared before shared_ and so
// is ready when the table is asked.
AlphaRowOp::AlphaRowOp(std::int32_t level)
    : index_(std::clamp(level / 64, 0, 4))
    , shared_(&alpha_table_entry(index_)) {}

void AlphaRowOp::copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                          int source_row, int source_column) const {
    // The lambda is generic, so it is compiled for each of the five types and op has its concrete
    // type inside. The other row methods work the same way.
    with_shared(index_, *shared_, [&](const auto& op) {
        op.copy_row(first, last, source, source_row, source_column);
    });
}

void AlphaRowOp::copy_row_stepped(std::uint16_t* first, std::uint16_t* last,
                                  const std::uint16_t* source_row, std::int32_t position,
                                  std::int32_t step, int source_row_index) const {
    with_shared(index_, *shared_, [&](const auto& op) {
        op.copy_row_stepped(first, last, source_row, position, step, source_row_index);
    });
}

void AlphaRowOp::copy_rows_planned(std::uint16_t* const* firsts, int rows,
                                   const std::uint16_t* source_row, SteppedRowPlan& plan,
                                   int source_row_index) const {
    // The plan goes on by reference, so whatever the shared operation changes in it reaches the
    // caller.
    with_shared(index_, *shared_, [&](const auto& op) {
        op.copy_rows_planned(firsts, rows, source_row, plan, source_row_index);
    });
}

void AlphaRowOp::copy_row_shifted(std::uint16_t* destination, const std::uint16_t* source_row,
                                  std::int32_t position, int count, int shift,
                                  int source_row_index) const {
    with_shared(index_, *shared_, [&](const auto& op) {
        op.copy_row_shifted(destination, source_row, position, count, shift, source_row_index);
    });
}

void AlphaRowOp::copy_row_wrapped(std::uint16_t* destination, const std::uint16_t* source_row,
                                  std::int32_t position, int count, int shift,
                                  std::int32_t wrap_start, std::int32_t wrap_end,
                                  int source_row_index) const {
    with_shared(index_, *shared_, [&](const auto& op) {
        op.copy_row_wrapped(destination, source_row, position, count, shift, wrap_start, wrap_end,
                            source_row_index);
    });
}

std::unique_ptr<RowOp> AlphaRowOp::clone() const {
    // The copy holds the same index and points to the same shared operation; no new one is made.
    return std::make_unique<AlphaRowOp>(*this);
}
