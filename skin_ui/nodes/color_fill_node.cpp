#include "skin_ui/nodes/color_fill_node.h"

#include "skin_ui/raster/surface_view.h"
#include "skin_ui/skin/properties.h"

void ColorFillNode::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    color_ = properties.get_color(element, u"color", Color{0, 0, 0, 255});
}

void ColorFillNode::draw(const SurfaceView& target, Point offset) {
    fill_rgba(target, offset, size(), color_.red, color_.green, color_.blue, color_.alpha);
}
