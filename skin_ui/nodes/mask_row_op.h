// A row operation that blends the source over the destination by a mask picture of the source
// bitmap's size: the blue bits of the mask pixel at the source pixel's own column and row weigh
// the source, 0 keeping the destination and 31 taking the source.
#pragma once

#include "skin_ui/picture/picture.h"
#include "skin_ui/raster/row_op.h"

#include <cstdint>
#include <memory>

namespace ce {
class Surface;
}

class MaskRowOp final : public RowOp {
public:
    // The mask must have a bitmap with pixels, of the same size as the bitmap it is drawn with.
    explicit MaskRowOp(const Picture& mask);

    // Each channel c becomes c(d) + floor((c(s) - c(d)) x m / 32).
    static std::uint16_t blend(std::uint16_t destination, std::uint16_t source, unsigned mask);

    void copy_row(std::uint16_t* first, std::uint16_t* last, const std::uint16_t* source,
                  int source_row, int source_column) const override;
    void copy_row_stepped(std::uint16_t* first, std::uint16_t* last,
                          const std::uint16_t* source_row, std::int32_t position, std::int32_t step,
                          int source_row_index) const override;
    void copy_row_shifted(std::uint16_t* destination, const std::uint16_t* source_row,
                          std::int32_t position, int count, int shift,
                          int source_row_index) const override;
    void copy_row_wrapped(std::uint16_t* destination, const std::uint16_t* source_row,
                          std::int32_t position, int count, int shift, std::int32_t wrap_start,
                          std::int32_t wrap_end, int source_row_index) const override;
    std::unique_ptr<RowOp> clone() const override;

private:
    std::uint16_t combine(std::uint16_t destination, std::uint16_t source,
                          const std::uint16_t* mask, std::int32_t column) const;
    const std::uint16_t* mask_row(int row) const;

    // Keeps the mask bitmap alive for as long as the operation is.
    Picture mask_;
    const ce::Surface* pixels_;
};
