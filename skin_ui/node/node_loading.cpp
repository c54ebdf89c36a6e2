// Filling nodes from the elements of the loaded skin.
#include "skin_ui/node/node.h"

#include "skin_ui/motion/transition.h"
#include "skin_ui/motion/transition_factory.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/raster/alpha_row_op.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/skin/properties.h"

#include <string>

void Node::load(Properties& properties, const SkinElement& element) {
    id_ = properties.get_string(element, u"id", std::u16string());

    anchor_x_ = Anchor::both_side;
    anchor_y_ = Anchor::both_side;
    parse_anchor(properties.get_string(element, u"anchor_x", std::u16string()), anchor_x_);
    parse_anchor(properties.get_string(element, u"anchor_y", std::u16string()), anchor_y_);

    // Elements without points (or without integers and fonts) leave those fields as they are, so
    // that loading into an existing node keeps them.
    if (!element.empty(SkinElement::points)) {
        border_min_ = properties.get_point(element, u"border_min", {0, 0});
        design_size_ = properties.get_point(element, u"design_size", {0, 0});
        border_max_ = properties.get_point(element, u"border_max", {0, 0});
    }
    if (!element.empty(SkinElement::integers) || !element.empty(SkinElement::fonts)) {
        cache_ = properties.get_int(element, u"cache", 0) != 0;
        if (cache_) {
            const int alpha = properties.get_int(element, u"cache_alpha", -1);
            if (alpha == -1) {
                cache_row_op_ = std::make_unique<CopyRowOp>();
            } else {
                cache_row_op_ = std::make_unique<AlphaRowOp>(alpha);
            }
        }
    }

    // Each child is complete before its parent takes it; one that fails to load is freed here
    // and never reaches the tree.
    const int count = element.child_count();
    children_.reserve(children_.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const SkinElement child_element = properties.child_element(element.child_offset(i));
        const std::u16string type = properties.get_string(child_element, u"type", std::u16string());
        std::unique_ptr<Node> child = create_node(type);
        child->load(properties, child_element);
        const ChildOrigin origin{properties, child_element, type};
        insert_child(std::move(child), children_.size(), &origin);
    }

    const std::u16string animation =
        properties.get_string(element, u"visibility_animation", std::u16string());
    if (!animation.empty()) {
        visibility_animation_ = create_transition(animation);
    }
}

bool Node::load_named(Properties& properties, std::u16string_view name) {
    const std::optional<SkinElement> element = properties.find_element(name);
    if (!element) {
        return false;
    }
    delete_children();
    load(properties, *element);
    mark_sizes_stale();
    return true;
}
