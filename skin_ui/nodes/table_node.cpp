/*
 * Measures and places children along one axis, with the same code serving rows and columns. Both
 * measuring and layout start from a fresh snapshot of the visible children, so nothing about their
 * sizes is kept between calls. Layout first takes off the borders, then settles each cell's size,
 * and finally walks the cells to add the ratio shares and place them. The ratios are stored apart
 * from the children, so insertion and removal have to change both lists at the same index.
 */
#include "skin_ui/nodes/table_node.h"

#include "skin_ui/skin/properties.h"

#include <algorithm>
#include <cstdint>

namespace {

// One visible child as the sharing sees it on the table's axis.
struct Cell {
    Node* node;
    Anchor anchor;
    AnchorBorders borders;
    int preferred;
    int minimum;
    int ratio;
    int width = 0; // what the sharing gives it, borders not included

    int border_sum() const { return borders.before + borders.after; }
};

int along(Point point, bool horizontal) {
    return horizontal ? point.x : point.y;
}

// The children whose own visible flag is set, as the table's axis sees them.
std::vector<Cell> visible_cells(const TableNode& table, bool horizontal) {
    std::vector<Cell> cells;
    cells.reserve(table.child_count());
    for (std::size_t i = 0; i < table.child_count(); ++i) {
        Node& node = table.child(i);
        if (!node.visible()) {
            continue;
        }
        const SizePair wanted = horizontal ? node.preferred_width() : node.preferred_height();
        // The ratio is looked up by child index, which runs ahead of the cell index once a hidden
        // child was skipped.
        cells.push_back(
            Cell{&node,
                 horizontal ? node.anchor_x() : node.anchor_y(),
                 {along(node.border_min(), horizontal), along(node.border_max(), horizontal)},
                 wanted.preferred,
                 wanted.minimum,
                 table.ratio(i)});
    }
    return cells;
}

// Spreads `amount` evenly over the cells still short of their preferred size, pass after pass,
// handing what a cell cannot take on to the others.
void share_evenly(std::vector<Cell>& cells, int amount) {
    // Expects each cell to stand at its minimum on entry; this count of cells with room relies on
    // it.
    int growable = 0;
    for (const Cell& cell : cells) {
        growable += cell.preferred != cell.minimum ? 1 : 0;
    }
    int portion = amount;
    while (portion != 0 && growable != 0) {
        std::int64_t running = 0;
        int overflow = 0;
        int still_growable = 0;
        for (Cell& cell : cells) {
            if (cell.width >= cell.preferred) {
                continue;
            }
            // Shares are differences of a rounded running total, so they add up to exactly the
            // portion. For 10 over three cells the totals 3, 6, 10 give 3, 3 and 4. The sum is
            // 64-bit because it reaches the portion times the number of cells.
            const std::int64_t before = running;
            running += portion;
            const int share = static_cast<int>(running / growable - before / growable);
            const int room = cell.preferred - cell.width;
            if (share < room) {
                cell.width += share;
                ++still_growable;
            } else {
                // What does not fit goes into the next pass. If the first of those three cells has
                // room for 2 only, the 1 left over is shared by the other two. A pass that
                // overflows has filled at least one cell, so the loop ends.
                overflow += share - room;
                cell.width = cell.preferred;
            }
        }
        growable = still_growable;
        portion = overflow;
    }
}

} // namespace

void TableNode::insert_child(std::unique_ptr<Node> child, std::size_t index,
                             const ChildOrigin* origin) {
    // Reloading through a template deletes the children without removing them one by one.
    if (child_count() == 0) {
        ratios_.clear();
    }
    // A child inserted without an origin has no skin element to read, so it gets no share of the
    // extra length.
    const int ratio =
        origin != nullptr ? origin->properties.get_int(origin->element, u"table_ratio", 0) : 0;
    ratios_.insert(ratios_.begin() + static_cast<std::ptrdiff_t>(index), ratio);
    Node::insert_child(std::move(child), index, origin);
}

void TableNode::remove_child(Node* child, std::size_t index) {
    ratios_.erase(ratios_.begin() + static_cast<std::ptrdiff_t>(index));
    Node::remove_child(child, index);
}

void TableNode::on_child_changed() {
    mark_sizes_stale();
}

void TableNode::measure_axis(SizePair& pair, Axis axis) {
    const bool horizontal = axis == Axis::horizontal;
    pair.preferred = std::max(pair.preferred, along(design_size(), horizontal));
    int required = 0;
    int give = 0;
    for (const Cell& cell : visible_cells(*this, horizontal)) {
        required += required_parent_size(cell.anchor, cell.borders, cell.preferred);
        // How far the children can shrink in total. If required is 80 and one child can go from 50
        // to 20, give is 30 and the minimum becomes at least 50. The design size raises only the
        // preferred length.
        give += cell.preferred - cell.minimum;
    }
    pair.preferred = std::max(pair.preferred, required);
    pair.minimum = std::max(pair.minimum, required - give);
}

void TableNode::layout_axis(Axis axis) {
    const bool horizontal = axis == Axis::horizontal;
    std::vector<Cell> cells = visible_cells(*this, horizontal);
    int available = horizontal ? width() : height();
    int preferred_sum = 0;
    int minimum_sum = 0;
    int ratio_sum = 0;
    for (const Cell& cell : cells) {
        // Borders are never squeezed: they come off first, and only the remainder is shared.
        available -= cell.border_sum();
        preferred_sum += cell.preferred;
        minimum_sum += cell.minimum;
        // Only shares above 0 count, so that a negative one can never empty the divisor.
        ratio_sum += std::max(cell.ratio, 0);
    }

    const int start = horizontal ? x() : y();
    const auto place = [horizontal](Node& node, int position, int size) {
        if (horizontal) {
            node.set_horizontal(position, size);
        } else {
            node.set_vertical(position, size);
        }
    };

    // With no room beyond the borders, visible children collapse to size 0 at the start. Returning
    // here also guarantees a positive length for the divisions below.
    if (available <= 0) {
        for (const Cell& cell : cells) {
            place(*cell.node, start, 0);
        }
        return;
    }

    int extra = 0;
    if (available <= minimum_sum) {
        // Too short for the minimums: each gets its minimum's share of what there is.
        std::int64_t consumed = 0;
        for (Cell& cell : cells) {
            // Rounds on the running total so that no unit is lost: 50 available for minimums 40
            // and 60 gives 20 and 30. The divisor is at least `available`, hence above 0.
            const std::int64_t a = consumed * available / minimum_sum;
            consumed += cell.minimum;
            cell.width = static_cast<int>(consumed * available / minimum_sum - a);
        }
    } else {
        for (Cell& cell : cells) {
            cell.width = cell.minimum;
        }
        // Never more than the cells can take up to their preferred sizes; anything beyond that is
        // `extra`.
        const int grow =
            available <= preferred_sum ? available - minimum_sum : preferred_sum - minimum_sum;
        extra = available > preferred_sum ? available - preferred_sum : 0;
        if (grow != 0) {
            share_evenly(cells, grow);
        }
    }

    int position = start;
    std::int64_t ratios_passed = 0;
    for (const Cell& cell : cells) {
        int size = cell.width;
        if (cell.ratio > 0) {
            // With 30 extra and ratios 1 and 2, the running totals 10 and 30 give 10 and 20. A
            // cell that gets here has a positive ratio, so ratio_sum is not 0.
            const std::int64_t a = ratios_passed * extra / ratio_sum;
            ratios_passed += cell.ratio;
            size += static_cast<int>(ratios_passed * extra / ratio_sum - a);
        }
        const int slot = size + cell.border_sum();
        const int placed = anchor_size(cell.anchor, cell.borders, size, slot);
        place(*cell.node, position + anchor_position(cell.anchor, cell.borders, placed, slot),
              placed);
        // Advances by the whole slot, borders included, whatever size the anchor gave the child
        // within it, so slots follow each other without gaps.
        position += slot;
    }
}
