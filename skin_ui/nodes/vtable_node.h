// A column of children sharing the table's height (see TableNode).
#pragma once

#include "skin_ui/nodes/table_node.h"

class VTableNode : public TableNode {
public:
    VTableNode() = default;

    void layout_vertical() override;
    void measure_height(SizePair& pair) override;
};
