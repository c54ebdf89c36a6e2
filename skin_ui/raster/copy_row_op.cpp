#include "skin_ui/raster/copy_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

template class RuleRowOp<CopyRowOp>;

namespace {

// Sixteen bytes that the compiler keeps in one vector register.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// Copies between rows that do not overlap, 64 bytes a round with every store aligned to 16
// bytes. A library memcpy is as fast on long runs but loses time on rows of a screen's width,
// most of all when the destination is not aligned.
void copy_pixels(std::uint16_t* destination, const std::uint16_t* source, std::size_t count) {
    auto* to = reinterpret_cast<unsigned char*>(destination);
    const auto* from = reinterpret_cast<const unsigned char*>(source);
    std::size_t bytes = count * sizeof(std::uint16_t);
    const std::size_t head =
        std::min(bytes, (16 - reinterpret_cast<std::uintptr_t>(to) % 16) % std::size_t{16});
    std::memcpy(to, from, head);
    to += head;
    from += head;
    bytes -= head;
    for (; bytes >= 64; to += 64, from += 64, bytes -= 64) {
        Bytes16 a, b, c, d;
        std::memcpy(&a, from, 16);
        std::memcpy(&b, from + 16, 16);
        std::memcpy(&c, from + 32, 16);
        std::memcpy(&d, from + 48, 16);
        std::memcpy(to, &a, 16);
        std::memcpy(to + 16, &b, 16);
        std::memcpy(to + 32, &c, 16);
        std::memcpy(to + 48, &d, 16);
    }
    for (; bytes >= 16; to += 16, from += 16, bytes -= 16) {
        Bytes16 a;
        std::memcpy(&a, from, 16);
        std::memcpy(to, &a, 16);
    }
    std::memcpy(to, from, bytes);
}

} // namespace

void CopyRowOp::copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                         int, int) const {
    const std::ptrdiff_t count = last - first;
    if (row_loops::overlaps(first, count, source, count)) {
        row_loops::combine_forward(*this, first, source, count);
    } else {
        copy_pixels(first, source, static_cast<std::size_t>(count));
    }
}
