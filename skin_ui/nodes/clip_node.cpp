#include "skin_ui/nodes/clip_node.h"

#include "skin_ui/raster/clip_scope.h"
#include "skin_ui/raster/surface_view.h"

void draw_children_clipped(Node& node, const SurfaceView& target, Point offset) {
    SurfaceView clipped = target;
    const ClipScope scope(clipped, offset, node.size());
    node.Node::draw(clipped, offset);
}

void ClipNode::draw(const SurfaceView& target, Point offset) {
    draw_children_clipped(*this, target, offset);
}
