#include "shell/nodes/icon_node.h"

#include "ce/gdi/device_context.h"
#include "ce/gdi/draw_icon.h"
#include "ce/user/system_metrics.h"
#include "platform/log.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/mark_changed_row_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/surface_view.h"

#include <algorithm>

IconNode::IconNode()
    : icon_width_(GetSystemMetrics(SM_CXICON))
    , icon_height_(GetSystemMetrics(SM_CYICON))
    , surface_(ce::create_dc_surface(icon_width_, icon_height_)) {
    set_design_size({icon_width_, icon_height_});
}

IconNode::~IconNode() = default;

void IconNode::set_hicon(const HICON& icon) {
    if (icon == hicon_) {
        return;
    }
    hicon_ = icon;
    set_design_size({icon_width_, icon_height_});
    get_log() << u"make_dirty set_hicon\n";
    mark_redraw();
}

void IconNode::draw(const SurfaceView& target, Point offset) {
    if (target.surface() == nullptr || surface_ == nullptr) {
        return;
    }
    // The work surface takes what lies under the node, so that the icon's transparent and
    // blended pixels show it. Where the node reaches past the target's left or top edge the work
    // surface is filled from the matching place onwards, so that what comes back lines up; its
    // pixels outside the target never come back.
    const int skip_x = std::clamp(-offset.x, 0, icon_width_);
    const int skip_y = std::clamp(-offset.y, 0, icon_height_);
    blit(surface_.get(), skip_x, skip_y, icon_width_ - skip_x, icon_height_ - skip_y,
         target.surface(), offset.x + skip_x, offset.y + skip_y,
         ClipRect{0, 0, icon_width_, icon_height_}, CopyRowOp());

    const HDC dc = surface_->dc();
    const int previous_mode = SetBkMode(dc, TRANSPARENT);
    DrawIconEx(dc, 0, 0, hicon_, 0, 0, 0, nullptr, DI_NORMAL);
    SetBkMode(dc, previous_mode);

    blit(target.surface(), offset.x, offset.y, icon_width_, icon_height_, surface_.get(), 0, 0,
         target.clip(), MarkChangedRowOp());
    get_log() << u"paint\n";
}

std::unique_ptr<Node> create_icon_node() {
    return std::make_unique<IconNode>();
}
