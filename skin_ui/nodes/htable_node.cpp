#include "skin_ui/nodes/htable_node.h"

void HTableNode::layout_horizontal() {
    layout_axis(Axis::horizontal);
}

void HTableNode::measure_width(SizePair& pair) {
    measure_axis(pair, Axis::horizontal);
}
