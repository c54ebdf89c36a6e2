// A frame of a 1,000-node tree at 480 x 640 with nothing changed, beside the same frame with every
// node marked (its sizes stale and its pixels due), in the same run. A frame is what the form
// stack does: lay the root out, and paint it when it is marked. Ratio = the marked frame's time /
// the unchanged frame's; the unchanged frame must cost at most a tenth.
#include "fill_node.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "skin_ui/node/node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/solid_fill_op.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int width = 480;
constexpr int height = 640;

// 1 root, 9 bands of 10 rows of 10 leaves: 1,000 nodes laid out as a grid.
struct Tree {
    Tree() {
        for (int band = 0; band < 9; ++band) {
            Node& b = root.add_child(std::make_unique<Node>());
            b.set_anchors(Anchor::both_side, Anchor::min_side);
            b.set_border_min({0, band * 70});
            b.set_design_size({0, 70});
            for (int row = 0; row < 10; ++row) {
                Node& r = b.add_child(std::make_unique<Node>());
                r.set_anchors(Anchor::both_side, Anchor::min_side);
                r.set_border_min({0, row * 7});
                r.set_design_size({0, 7});
                all.push_back(&r);
                for (int cell = 0; cell < 10; ++cell) {
                    all.push_back(&add_leaf(r, cell * 48, 48, (band * 100 + row * 10 + cell) << 5));
                }
            }
            all.push_back(&b);
        }
        all.push_back(&root);
        frame(); // first layout and paint
    }

    Node& add_leaf(Node& parent, int x, int w, int colour) {
        Node& leaf =
            parent.add_child(std::make_unique<FillNode>(static_cast<std::uint16_t>(colour)));
        leaf.set_anchors(Anchor::min_side, Anchor::both_side);
        leaf.set_border_min({x, 0});
        leaf.set_design_size({w, 0});
        return leaf;
    }

    void frame() {
        root.set_horizontal(0, width);
        root.set_vertical(0, height);
        if (root.redraw_dirty()) {
            root.paint(screen, {0, 0});
        }
    }

    void mark_all() {
        for (Node* node : all) {
            node->mark_sizes_stale();
            node->mark_redraw();
        }
    }

    RenderSurface screen{Point{width, height}};
    Node root;
    std::vector<Node*> all;
};

Tree& tree() {
    static Tree made;
    return made;
}

void register_all() {
    InterleavedRuns runs;
    Tree& t = tree();
    runs.add("unchanged frame", [&t] { t.frame(); });
    runs.add("every node marked", [&t] {
        t.mark_all();
        t.frame();
    });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("a frame of a tree of %zu nodes at 480 x 640; ratio = marked frame / unchanged\n",
                tree().all.size());
    if (const std::optional<double> ratio = times.ratio("unchanged frame", "every node marked")) {
        std::printf("unchanged frame  %10.1fx  >= 10.0x %s\n", *ratio,
                    *ratio >= 10.0 ? "met" : "NOT MET");
    }
}

} // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
