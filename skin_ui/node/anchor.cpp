#include "skin_ui/node/anchor.h"

#include <algorithm>

int anchor_size(Anchor anchor, AnchorBorders borders, int preferred, int parent) {
    int size = 0;
    switch (anchor) {
    case Anchor::min_side:
        size = std::min(preferred, parent - borders.before);
        break;
    case Anchor::max_side:
        size = std::min(preferred, parent - borders.after);
        break;
    case Anchor::ratio:
    case Anchor::center:
        size = std::min(preferred, parent - borders.before - borders.after);
        break;
    case Anchor::min_side_no_size:
    case Anchor::max_side_no_size:
        size = preferred;
        break;
    case Anchor::both_side:
    case Anchor::both_side_no_size:
        size = parent - borders.before - borders.after;
        break;
    }
    return std::max(size, 0);
}

int anchor_position(Anchor anchor, AnchorBorders borders, int size, int parent) {
    switch (anchor) {
    case Anchor::max_side:
    case Anchor::max_side_no_size:
        return std::max(parent - size - borders.after, 0);
    case Anchor::center:
        return borders.before + std::max((parent - borders.before - size - borders.after) / 2, 0);
    default:
        return borders.before;
    }
}

int required_parent_size(Anchor anchor, AnchorBorders borders, int preferred) {
    switch (anchor) {
    case Anchor::min_side_no_size:
    case Anchor::max_side_no_size:
    case Anchor::both_side_no_size:
        return 0;
    default:
        return borders.before + preferred + borders.after;
    }
}

bool parse_anchor(std::u16string_view text, Anchor& anchor) {
    constexpr std::u16string_view keywords[] = {
        u"MIN_SIDE", u"BOTH_SIDE",        u"MAX_SIDE",         u"RATIO",
        u"CENTER",   u"MIN_SIDE_NO_SIZE", u"MAX_SIDE_NO_SIZE", u"BOTH_SIDE_NO_SIZE"};
    for (int code = 0; code < 8; ++code) {
        if (text == keywords[code]) {
            anchor = static_cast<Anchor>(code);
            return true;
        }
    }
    return false;
}
