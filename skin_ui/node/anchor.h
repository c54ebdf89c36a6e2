// How a node sits in its parent on one axis: its size and position from its borders, its
// preferred size and the parent's size. Skins name the anchors by keyword ("MIN_SIDE", ...).
#pragma once

#include <string_view>

enum class Anchor : int {
    min_side = 0,          // preferred, at most parent - border_min; at border_min
    both_side = 1,         // parent less both borders; at border_min
    max_side = 2,          // preferred, at most parent - border_max; against the far border
    ratio = 3,             // preferred, at most parent less both borders; at border_min
    center = 4,            // as ratio, centred between the borders
    min_side_no_size = 5,  // preferred, unlimited; at border_min
    max_side_no_size = 6,  // preferred, unlimited; against the far border
    both_side_no_size = 7, // parent less both borders; at border_min
};

// The node's borders before and after it on the axis.
struct AnchorBorders {
    int before = 0;
    int after = 0;
};

// The node's size on the axis; never below 0.
int anchor_size(Anchor anchor, AnchorBorders borders, int preferred, int parent);
// The node's offset from the parent's start on the axis.
int anchor_position(Anchor anchor, AnchorBorders borders, int size, int parent);
// The parent size the node needs on the axis: 0 for the "no size" anchors, which ask nothing of
// their parent, else both borders and the preferred size.
int required_parent_size(Anchor anchor, AnchorBorders borders, int preferred);

// Sets `anchor` to the anchor of the keyword (exact, case-sensitive). Any other text, the empty
// text included, leaves it unchanged and answers false.
bool parse_anchor(std::u16string_view text, Anchor& anchor);
