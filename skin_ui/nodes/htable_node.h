// A row of children sharing the table's width (see TableNode).
#pragma once

#include "skin_ui/nodes/table_node.h"

class HTableNode : public TableNode {
public:
    HTableNode() = default;

    void layout_horizontal() override;
    void measure_width(SizePair& pair) override;
};
