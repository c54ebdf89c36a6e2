// A node that shows an icon handle inside a skin ("icon" in a skin). The icon is drawn with GDI
// into a work surface of the system icon size that first receives the pixels under the node, and
// comes back with every pixel it changed marked as drawn. The node does not own the handle.
#pragma once

#include "ce/display/dc_surface.h"
#include "ce/user/window.h"
#include "skin_ui/node/node.h"

#include <memory>

class IconNode : public Node {
public:
    // The design size is the system icon size until a skin's "design_size" replaces it.
    IconNode();
    ~IconNode() override;

    // Draws nothing when the target has no surface or the work surface could not be made.
    void draw(const SurfaceView& target, Point offset) override;

    // Nothing for the handle already shown; otherwise shows it, at the system icon size again,
    // and marks the node for redraw.
    void set_hicon(const HICON& icon);
    bool has_icon() const { return hicon_ != nullptr; }
    HICON hicon() const { return hicon_; }

private:
    HICON hicon_ = nullptr;
    int icon_width_;
    int icon_height_;
    std::unique_ptr<ce::DcSurface> surface_;
};

// The factory of the "icon" node type.
std::unique_ptr<Node> create_icon_node();
