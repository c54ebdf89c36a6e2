#include "skin_ui/copy_row_op.h"

#include "skin_ui/rule_row_op_loops.h"

#include <cstring>

template class RuleRowOp<CopyRowOp>;

void CopyRowOp::copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                         int, int) const {
    const std::ptrdiff_t count = last - first;
    if (row_loops::overlaps(first, count, source, count)) {
        row_loops::combine_forward(*this, first, source, count);
    } else {
        std::memcpy(first, source, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
    }
}
