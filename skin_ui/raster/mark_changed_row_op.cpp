#include "skin_ui/raster/mark_changed_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

#include <cstddef>

template class RuleRowOp<MarkChangedRowOp>;

namespace {

// Marking twice from the same source gives what marking once gives, so a row goes by whole
// vectors only: the last one starts a vector before the row's end and does again the pixels it
// shares with the one before it. Rows a text box wide are short, and this leaves none of their
// pixels to one-at-a-time loops. The last vector's destination is read before any store: read
// after them it would wait for the store it partly overlaps to reach the cache, and combining the
// pixels as they were gives the same marks.
[[gnu::always_inline]] inline void mark_by_vectors(const MarkChangedRowOp& op,
                                                   std::uint16_t* __restrict destination,
                                                   const std::uint16_t* __restrict source,
                                                   std::ptrdiff_t count) {
    const std::ptrdiff_t last = count - pixel_lanes;
    const PixelLanes last_destination = load_lanes(destination + last);
    const PixelLanes last_source = load_lanes(source + last);
    std::ptrdiff_t i = 0;
    for (; i + pixel_lanes <= count; i += pixel_lanes) {
        row_loops::combine_lanes(op, destination + i, load_lanes(source + i));
    }
    if (i < count) {
        store_lanes(destination + last, op.combine(last_destination, last_source));
    }
}

#if HAS_X86_VECTOR_FORMS
[[gnu::target("avx2")]] void mark_by_vectors_avx2(const MarkChangedRowOp& op,
                                                  std::uint16_t* destination,
                                                  const std::uint16_t* source,
                                                  std::ptrdiff_t count) {
    mark_by_vectors(op, destination, source, count);
}
#endif

void mark_by_vectors_baseline(const MarkChangedRowOp& op, std::uint16_t* destination,
                              const std::uint16_t* source, std::ptrdiff_t count) {
    mark_by_vectors(op, destination, source, count);
}

} // namespace

void MarkChangedRowOp::copy_row(std::uint16_t* first, std::uint16_t* last,
                                const std::uint16_t* source, int source_row,
                                int source_column) const {
    const std::ptrdiff_t count = last - first;
    if (count >= pixel_lanes && !row_loops::overlaps(first, count, source, count)) {
#if HAS_X86_VECTOR_FORMS
        // With AVX-512 the shared loop's masked vectors leave no pixel to one-at-a-time loops
        // either, so it keeps those processors.
        if (!row_loops::processor_has_avx2()) {
            mark_by_vectors_baseline(*this, first, source, count);
            return;
        }
        if (!row_loops::processor_has_avx512_words()) {
            mark_by_vectors_avx2(*this, first, source, count);
            return;
        }
#else
        mark_by_vectors_baseline(*this, first, source, count);
        return;
#endif
    }
    RuleRowOp<MarkChangedRowOp>::copy_row(first, last, source, source_row, source_column);
}
