/*
 * Checks how a table shares its length among its cells, what happens when a cell is hidden, and
 * what the table measures for itself. Cases are written along one axis as Cell values; load_table
 * turns them into a row or a column, and placed() reads the result back as positions and sizes
 * along that same axis. One set of numbers can so be checked for both table types.
 */
#include "tests/skin_ui/nodes/node_skin.h"

#include <vector>

namespace {

using test::SkinElementSource;
using test::SkinFileBuilder;

// All values run along the table's direction. A ratio of 0 leaves "table_ratio" out of the skin
// instead of writing a 0.
struct Cell {
    int minimum;
    int preferred;
    int ratio = 0;
    int border_min = 0;
    int border_max = 0;
};

struct Placed {
    int position;
    int size;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Lets a failed comparison print the numbers of each cell.
std::ostream& operator<<(std::ostream& out, const Placed& placed) {
    return out << "{" << placed.position << ", " << placed.size << "}";
}

class TableNodeTest : public test::NodeSkin {
protected:
    // A row (or a column) of "sized" cells filling a form of the length; the other axis is 10.
    void load_table(const std::u16string& type, int length, const std::vector<Cell>& cells) {
        const bool row = type == u"htable";
        SkinElementSource table = typed(type, u"table");
        for (const Cell& cell : cells) {
            // Puts the value along the table first for a row and second for a column, since skin
            // points are written as x, y.
            const auto pair = [row](int along, int across) {
                return row ? std::pair<std::int16_t, std::int16_t>(along, across)
                           : std::pair<std::int16_t, std::int16_t>(across, along);
            };
            const auto design = pair(cell.preferred, 10);
            const auto minimum = pair(cell.minimum, 10);
            const auto before = pair(cell.border_min, 0);
            const auto after = pair(cell.border_max, 0);
            SkinElementSource child = typed(u"sized")
                                          .point(u"design_size", design.first, design.second)
                                          .point(u"min_size", minimum.first, minimum.second)
                                          .point(u"border_min", before.first, before.second)
                                          .point(u"border_max", after.first, after.second);
            if (cell.ratio != 0) {
                child.integer(u"table_ratio", cell.ratio);
            }
            table.child(child);
        }
        load_form(SkinFileBuilder().element(u"Table", SkinElementSource().child(table)), u"Table",
                  row ? Point{length, 10} : Point{10, length});
        // The local element source has the same name, so the member needs this->.
        this->table = &node<Node>(u"table");
    }

    std::vector<Placed> placed(bool row) const {
        std::vector<Placed> result;
        // Hidden cells are listed too, with whatever placement they have.
        for (std::size_t i = 0; i < table->child_count(); ++i) {
            const Node& cell = table->child(i);
            result.push_back(row ? Placed{cell.x(), cell.width()}
                                 : Placed{cell.y(), cell.height()});
        }
        return result;
    }

    Node* table = nullptr;
};

TEST_F(TableNodeTest, CellsShareTheLengthByMinimumPreferredAndRatio) {
    struct Case {
        const char* what;
        int length;
        std::vector<Cell> cells;
        std::vector<Placed> expected;
    };
    // With 30 and 60 preferred in 100, half each would be 50; the first stops at 30 and the second
    // at 60, leaving 10 over. Ratios 1 and 3 split such a 10 as 2.5 and 7.5: the first gets 2
    // whole pixels and the last the remaining 8. When 30 must serve minimums of 20 and 40, each
    // gets half of its minimum. Borders are taken off first, so borders of 15 in a length of 10
    // leave every cell at 0.
    const Case cases[] = {
        {"even share below the preferred", 100, {{20, 60}, {20, 60}}, {{0, 50}, {50, 50}}},
        {"the first filled, its rest to the second",
         100,
         {{20, 30}, {20, 60}},
         {{0, 30}, {30, 60}}},
        {"the extra by ratio", 100, {{20, 30, 1}, {20, 60, 3}}, {{0, 32}, {32, 68}}},
        {"short of the minimums", 30, {{20, 20}, {40, 40}}, {{0, 10}, {10, 20}}},
        {"borders are kept", 100, {{10, 10, 0, 5, 5}, {10, 90, 0, 0, 0}}, {{5, 10}, {20, 80}}},
        {"borders leave nothing", 10, {{10, 10, 0, 5, 5}, {10, 10, 0, 5, 0}}, {{0, 0}, {0, 0}}},
        {"three uneven shares", 10, {{0, 10}, {0, 10}, {0, 10}}, {{0, 3}, {3, 3}, {6, 4}}},
        // Shares below 1 count for nothing and can never empty the divisor.
        {"a negative ratio", 100, {{20, 30, 1}, {20, 60, -1}}, {{0, 40}, {40, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char16_t* type : {u"htable", u"vtable"}) {
            const bool row = type == std::u16string_view(u"htable");
            SCOPED_TRACE(row ? "row" : "column");
            // Loads the whole skin again for every case and direction, so no layout is carried
            // over from the one before.
            load_table(type, c.length, c.cells);
            EXPECT_EQ(placed(row), c.expected);
        }
    }
}

TEST_F(TableNodeTest, AHiddenCellTakesNoShareAndShowingItSharesAgain) {
    load_table(u"htable", 100, {{20, 60}, {20, 60}, {20, 60}});
    // 100 / 3 is 33 for the first two, and the last takes the odd pixel.
    EXPECT_EQ(placed(true), (std::vector<Placed>{{0, 33}, {33, 33}, {66, 34}}));
    table->child(1).set_visible(false);
    EXPECT_TRUE(form.layout_dirty());
    // Hiding a cell just marks the layout as due; the neighbours move here.
    relayout();
    EXPECT_EQ(table->child(0).width(), 50);
    EXPECT_EQ(table->child(2).x(), 50);
    EXPECT_EQ(table->child(2).width(), 50);
    table->child(1).set_visible(true);
    relayout();
    EXPECT_EQ(placed(true), (std::vector<Placed>{{0, 33}, {33, 33}, {66, 34}}));
}

TEST_F(TableNodeTest, ATableMeasuresItsVisibleCells) {
    load_table(u"htable", 100, {{20, 30, 0, 2, 3}, {20, 60}, {5, 500}});
    table->child(2).set_visible(false);
    // Preferred: the cells with borders; minimum: that less what the cells can give up.
    EXPECT_EQ(table->preferred_width(), (SizePair{95, 45}));
    // The other axis is measured as any node's.
    EXPECT_EQ(table->preferred_height(), (SizePair{10, 10}));

    load_table(u"vtable", 100, {{20, 30}, {10, 10}});
    // 30 + 10 preferred and 20 + 10 minimum.
    EXPECT_EQ(table->preferred_height(), (SizePair{40, 30}));
    // A cell without "table_ratio" reads as 0. The cast to a reference throws if the node is not a
    // table.
    EXPECT_EQ(dynamic_cast<TableNode&>(*table).ratio(0), 0);
}

} // namespace
