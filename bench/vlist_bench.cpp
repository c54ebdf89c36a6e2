// A frame of a flinging virtual list at 480 x 640 (a tick of 1/60 s and the list painted), with 10
// items and with 100,000, beside one full-frame memcpy in the same run. Rows are 160 pixels tall
// and each fling (a pen stroke of 36 pixels at 720 pixels per second) travels about 400 pixels,
// in turns up and down from the middle, so that the 10-item list too flings inside its ends and
// both lists always fill the screen: the frames differ only in the item count. A new fling starts
// whenever the last one has stopped. Ratio = the 100,000-item frame / the 10-item frame; goal: at
// most 1.2. Memory: the heap the list holds at its peak over 600 such frames, at 10 items and at
// 100,000; goal: the larger count holds no more than the smaller one's peak and one row.
#include "fill_node.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/solid_fill_op.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int width = 480;
constexpr int height = 640;
constexpr int row_height = 160;

// A row with a background and a mark on its left, as a menu row has.
class BenchRow final : public ListItem {
public:
    BenchRow() {
        set_design_size({0, row_height});
        add_child(std::make_unique<FillNode>(0x39E7));
        Node& mark = add_child(std::make_unique<FillNode>(0xFFE0));
        mark.set_anchors(Anchor::min_side, Anchor::center);
        mark.set_border_min({8, 0});
        mark.set_design_size({64, 64});
    }
};

class Rows final : public ListProvider {
public:
    std::unique_ptr<ListItem> create_item(VListNode& /*list*/, int /*index*/) override {
        return std::make_unique<BenchRow>();
    }
    void on_item_click(VListNode& /*list*/, int /*index*/) override {}
};

// The screen the lists paint on, made before any measuring.
RenderSurface& screen() {
    static RenderSurface made{Point{width, height}};
    return made;
}

struct FlingingList {
    explicit FlingingList(int count) {
        list.set_provider(&rows);
        list.refresh(count);
        // The 10-item list's middle: its content can move 480 pixels either way.
        list.scroll_to(count == 10 ? 3 : count / 2);
        frame();
    }

    // A pen stroke of 36 pixels in 50 ms: 12 to leave the slop, then 6 every 10 ms.
    void fling() {
        const int sign = up ? -1 : 1;
        int y = 320;
        list.pointer_button({width / 2, y, time, 0, true, false});
        for (int i = 1; i <= 5; ++i) {
            y += sign * (i == 1 ? 12 : 6);
            list.pointer_move({width / 2, y, time + 10u * i, 0, false, false});
        }
        list.pointer_button({width / 2, y, time + 50u, 0, false, false});
        time += 1000;
        up = !up;
    }

    void frame() {
        if (list.speed() == 0.0) {
            fling();
        }
        list.tick(1.0 / 60.0);
        list.set_horizontal(0, width);
        list.set_vertical(0, height);
        list.paint(screen(), {0, 0});
    }

    Rows rows;
    VListNode list;
    std::uint32_t time = 0;
    bool up = true;
};

FlingingList& few() {
    static FlingingList made(10);
    return made;
}
FlingingList& many() {
    static FlingingList made(100000);
    return made;
}

struct Peak {
    std::size_t bytes = 0;
    std::size_t rows = 0;
};

std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

// The heap a list of count items holds at its peak over 600 flinging frames.
Peak peak_of(int count) {
    const std::size_t before = heap_in_use();
    Peak peak;
    {
        FlingingList flinging(count);
        for (int i = 0; i < 600; ++i) {
            flinging.frame();
            peak.bytes = std::max(peak.bytes, heap_in_use() - std::min(before, heap_in_use()));
            peak.rows = std::max(peak.rows, flinging.list.rows().size());
        }
    }
    return peak;
}

std::optional<Peak> few_peak;
std::optional<Peak> many_peak;
std::size_t row_bytes = 0;

void register_all() {
    screen();
    few_peak = peak_of(10);
    many_peak = peak_of(100000);
    {
        const std::size_t before = heap_in_use();
        const auto row = std::make_unique<BenchRow>();
        row_bytes = heap_in_use() - before;
    }
    InterleavedRuns runs;
    static std::vector<std::uint16_t> source(std::size_t{width} * height, 0x1234);
    static std::vector<std::uint16_t> copy(std::size_t{width} * height);
    runs.add("memcpy 480x640", [] {
        std::memcpy(copy.data(), source.data(), copy.size() * sizeof(std::uint16_t));
        benchmark::ClobberMemory();
    });
    runs.add("fling frame, 10 items", [] { few().frame(); });
    runs.add("fling frame, 100000 items", [] { many().frame(); });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("a frame of a flinging virtual list at 480 x 640, rows %d pixels tall\n",
                row_height);
    for (const char* name : {"fling frame, 10 items", "fling frame, 100000 items"}) {
        if (const std::optional<double> copies = times.ratio("memcpy 480x640", name)) {
            std::printf("%-28s %6.2f full-frame copies\n", name, *copies);
        }
    }
    if (const std::optional<double> ratio =
            times.ratio("fling frame, 10 items", "fling frame, 100000 items")) {
        std::printf("100000 items / 10 items   %6.2fx  <= 1.20x %s\n", *ratio,
                    *ratio <= 1.2 ? "met" : "NOT MET");
    }
    if (few_peak && many_peak) {
        const bool met = many_peak->bytes <= few_peak->bytes + row_bytes;
        std::printf("peak heap held, 10 items     %8zu bytes, %zu rows\n", few_peak->bytes,
                    few_peak->rows);
        std::printf("peak heap held, 100000 items %8zu bytes, %zu rows  <= %zu bytes %s\n",
                    many_peak->bytes, many_peak->rows, few_peak->bytes + row_bytes,
                    met ? "met" : "NOT MET");
    }
}

} // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
