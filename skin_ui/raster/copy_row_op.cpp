#include "skin_ui/raster/copy_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template class RuleRowOp<CopyRowOp>;

void CopyRowOp::copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                         int, int) const {
    const std::ptrdiff_t count = last - first;
    if (row_loops::overlaps(first, count, source, count)) {
        row_loops::combine_forward(*this, first, source, count);
    } else {
        // The library's copy: on rows of a screen's width or parts of them, aligned or not,
        // nothing hand-made beat it.
        std::memcpy(first, source, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
    }
}
