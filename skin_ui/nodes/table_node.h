// The base of the two tables: a row (HTableNode) or a column (VTableNode) that shares its length
// out among its visible children (own visible flag set): each gets at least its minimum, the
// rest is spread evenly up to the preferred sizes, and what is left beyond goes to the children
// with a "table_ratio" in proportion to it, or stays empty at the end. A table too short for the
// minimums gives each its minimum's share.
#pragma once

#include "skin_ui/node/node.h"

#include <vector>

class TableNode : public Node {
public:
    void insert_child(std::unique_ptr<Node> child, std::size_t index,
                      const ChildOrigin* origin) override;
    void remove_child(Node* child, std::size_t index) override;
    // A child shown or hidden changes how the length is shared.
    void on_child_changed() override;

    // The child's share of the extra length; 0 for none.
    int ratio(std::size_t index) const { return ratios_[index]; }

protected:
    enum class Axis { horizontal, vertical };

    TableNode() = default;

    // The table's pair on its axis: the design size and the children's sums.
    void measure_axis(SizePair& pair, Axis axis);
    // Places the visible children one after the other along the axis.
    void layout_axis(Axis axis);

private:
    std::vector<int> ratios_;
};
