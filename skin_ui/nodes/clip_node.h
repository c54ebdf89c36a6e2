// A plain node whose children are drawn clipped to its rectangle ("clip" in a skin).
#pragma once

#include "skin_ui/node/node.h"

class ClipNode : public Node {
public:
    ClipNode() = default;

    void draw(const SurfaceView& target, Point offset) override;
};

// The base draw of the node with the view's clip narrowed to the node's rectangle at offset.
void draw_children_clipped(Node& node, const SurfaceView& target, Point offset);
