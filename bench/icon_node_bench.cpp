// A page of 16 icons redrawn through the "icon" node (the pixels under each copied out, the icon
// blended in with GDI, the changed pixels marked on the way back), beside pixman compositing the
// same icon image OVER the same places of an RGB565 frame, in the same run. Ratio = pixman's time
// / ours; the figure is for reference: the node does two copies and the marking besides.
#include "ce/display/memory_surface.h"
#include "ce/gdi/icon.h"
#include "ce/user/system_metrics.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "shell/nodes/icon_node.h"
#include "skin_ui/raster/surface_view.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int width = 480;
constexpr int height = 640;
constexpr int columns = 4;
constexpr int rows = 4;

struct Page {
    Page() {
        auto image = std::make_shared<ce::IconImage>();
        image->width = side;
        image->height = side;
        // A round badge: opaque inside, a soft edge, transparent corners.
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double distance = std::hypot(x - side / 2.0, y - side / 2.0) / (side / 2.0);
                const double alpha = std::clamp((1.0 - distance) * 8.0, 0.0, 1.0);
                const auto a = static_cast<std::uint32_t>(alpha * 255.0);
                image->pixels.push_back(a << 24 | static_cast<std::uint32_t>(x * 4 & 0xFF) << 16 |
                                        static_cast<std::uint32_t>(y * 4 & 0xFF) << 8 | 0x40);
            }
        }
        icon = ce::create_icon(image);
        for (int i = 0; i < columns * rows; ++i) {
            nodes.push_back(std::make_unique<IconNode>());
            nodes.back()->set_hicon(icon);
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                frame->row(y)[x] =
                    static_cast<std::uint16_t>(x * 31 / width << 11 | y * 63 / height << 5);
            }
        }
        // pixman takes premultiplied colour.
        for (std::uint32_t pixel : image->pixels) {
            const std::uint32_t a = pixel >> 24;
            const auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            premultiplied.push_back(a << 24 | channel(pixel >> 16 & 0xFF) << 16 |
                                    channel(pixel >> 8 & 0xFF) << 8 | channel(pixel & 0xFF));
        }
        pixman_icon =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, premultiplied.data(), side * 4);
        pixman_frame = pixman_image_create_bits(PIXMAN_r5g6b5, width, height,
                                                reinterpret_cast<std::uint32_t*>(frame->pixels()),
                                                frame->pitch());
    }

    static Point place(int i) { return {20 + (i % columns) * 112, 40 + (i / columns) * 140}; }

    void draw_nodes() {
        const SurfaceView view(*frame);
        for (int i = 0; i < columns * rows; ++i) {
            nodes[static_cast<std::size_t>(i)]->draw(view, place(i));
        }
    }

    void composite() {
        for (int i = 0; i < columns * rows; ++i) {
            const Point at = place(i);
            pixman_image_composite32(PIXMAN_OP_OVER, pixman_icon, nullptr, pixman_frame, 0, 0, 0, 0,
                                     at.x, at.y, side, side);
        }
    }

    int side = GetSystemMetrics(SM_CXICON);
    HICON icon = nullptr;
    std::vector<std::unique_ptr<IconNode>> nodes;
    std::unique_ptr<ce::MemorySurface> frame = ce::create_memory_surface(width, height);
    std::vector<std::uint32_t> premultiplied;
    pixman_image_t* pixman_icon = nullptr;
    pixman_image_t* pixman_frame = nullptr;
};

Page& page() {
    static Page made;
    return made;
}

void register_all() {
    InterleavedRuns runs;
    Page& p = page();
    runs.add("icon nodes", [&p] { p.draw_nodes(); });
    runs.add("pixman OVER", [&p] { p.composite(); });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("%d icons of %d x %d on a 480 x 640 RGB565 frame; ratio = pixman / ours\n",
                columns * rows, page().side, page().side);
    if (const std::optional<double> ratio = times.ratio("icon nodes", "pixman OVER")) {
        std::printf("icon nodes  %7.2fx  (reference)\n", *ratio);
    }
}

} // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
