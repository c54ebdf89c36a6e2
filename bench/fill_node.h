// A leaf that fills its rectangle with one colour, as a colour node does: the benchmarks' node
// with real drawing work.
#pragma once

#include "skin_ui/node/node.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/raster/surface_view.h"

#include <cstdint>

class FillNode final : public Node {
public:
    explicit FillNode(std::uint16_t colour)
        : colour_(colour) {}
    void draw(const SurfaceView& target, Point offset) override {
        target.fill(offset, size(), SolidFillOp(colour_));
    }

private:
    std::uint16_t colour_;
};
