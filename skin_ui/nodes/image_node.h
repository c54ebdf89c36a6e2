// A node that shows a skin picture stretched to its rectangle ("image" in a skin), copied, or
// blended through a mask picture of the same size, or through an alpha level.
#pragma once

#include "skin_ui/node/node.h"
#include "skin_ui/picture/picture.h"
#include "skin_ui/raster/row_op.h"

#include <memory>

class ImageNode : public Node {
public:
    ImageNode();
    ~ImageNode() override;

    // The base load, then "src" and "mask"; a mask whose bitmap has the source's size blends the
    // picture, else "alpha" (when given) chooses the row operation. Then "grow".
    void load(Properties& properties, const SkinElement& element) override;
    void draw(const SurfaceView& target, Point offset) override;
    // With grow, both values are raised to the picture's size.
    void measure_width(SizePair& pair) override;
    void measure_height(SizePair& pair) override;

    // Shows another picture; nothing when it is the same one.
    void set_picture(const Picture& picture);

    const Picture& picture() const { return src_; }
    const Picture& mask() const { return mask_; }
    // Null: a plain copy.
    const RowOp* row_op() const { return row_op_.get(); }
    bool grow() const { return grow_; }

    // Image nodes alive in the process.
    static int live_count() { return live_; }

private:
    static inline int live_ = 0;

    Picture src_;
    Picture mask_;
    std::unique_ptr<RowOp> row_op_;
    bool grow_ = false;
};
