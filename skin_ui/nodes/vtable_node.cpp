/*
 * Applies the inherited table layout and measuring to the vertical axis.
 */
#include "skin_ui/nodes/vtable_node.h"

void VTableNode::layout_vertical() {
    layout_axis(Axis::vertical);
}

void VTableNode::measure_height(SizePair& pair) {
    measure_axis(pair, Axis::vertical);
}
