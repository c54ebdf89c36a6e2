#include "skin_ui/nodes/image_node.h"

#include "skin_ui/nodes/mask_row_op.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/skin/properties.h"

#include <algorithm>

namespace {

// Both values of the pair raised to the picture's extent on the axis.
void raise_to(SizePair& pair, int extent) {
    pair.preferred = std::max(pair.preferred, extent);
    pair.minimum = std::max(pair.minimum, extent);
}

} // namespace

ImageNode::ImageNode() {
    ++live_;
}

ImageNode::~ImageNode() {
    --live_;
}

void ImageNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    src_ = properties.get_picture(element, u"src", Picture());
    mask_ = properties.get_picture(element, u"mask", Picture());
    if (!mask_.is_default() && mask_.bitmap->surface() != nullptr &&
        mask_.bitmap->size() == src_.bitmap->size()) {
        row_op_ = std::make_unique<MaskRowOp>(mask_);
    } else {
        const int alpha = properties.get_int(element, u"alpha", -1);
        if (alpha != -1) {
            row_op_ = std::make_unique<AlphaRowOp>(alpha);
        }
    }
    grow_ = properties.get_int(element, u"grow", 0) != 0;
}

void ImageNode::draw(const SurfaceView& target, Point offset) {
    if (row_op_ != nullptr) {
        src_.draw(target, offset, size(), *row_op_);
    } else {
        src_.draw(target, offset, size(), CopyRowOp());
    }
}

void ImageNode::measure_width(SizePair& pair) {
    Node::measure_width(pair);
    if (grow_) {
        raise_to(pair, src_.source_end.x - src_.source_start.x);
    }
}

void ImageNode::measure_height(SizePair& pair) {
    Node::measure_height(pair);
    if (grow_) {
        raise_to(pair, src_.source_end.y - src_.source_start.y);
    }
}

void ImageNode::set_picture(const Picture& picture) {
    if (picture == src_) {
        return;
    }
    src_ = picture;
    if (grow_) {
        mark_sizes_stale();
    } else {
        mark_redraw();
    }
}
