// Told when a node's width or height changes (forms use it to follow the geometry of their named
// nodes). Both operations do nothing unless overridden.
#pragma once

class Node;

class NodeListener {
public:
    virtual ~NodeListener() = default;

    virtual void on_width_changed(Node& node, int width);
    virtual void on_height_changed(Node& node, int height);
};
