// A bar: its "#line" child is sized to the level's share of the node, on both axes; an axis whose
// line should always fill the node anchors the line "BOTH_SIDE" there. The other children sit by
// their anchors.
#pragma once

#include "skin_ui/node/node.h"

class ProgressNode : public Node {
public:
    ProgressNode() = default;

    void load(Properties& properties, const SkinElement& element) override;
    void layout_horizontal() override;
    void layout_vertical() override;

    // Clamped to 0 to 1; a new level lays the node out again.
    void set_level(double level);
    double level() const { return level_; }

private:
    double level_ = 0.0;
    Node* line_ = nullptr;
};
