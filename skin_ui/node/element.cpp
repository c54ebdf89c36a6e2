#include "skin_ui/node/element.h"

#include "skin_ui/skin/properties.h"

void Element::load(Properties& properties, const SkinElement& element) {
    Node::load(properties, element);
    outside_color_ = properties.get_color(element, u"outside_color", Color{0, 0, 0, 255});
}
