// One frame of each page transition at 480 x 640, beside pixman doing the same geometric work in
// the same run: the "from" picture copied whole and the "to" picture composited with nearest
// sampling into the same rectangle (scale, pop, zoom, and the flip's card, whose bounds the bench
// measures), or two blits (the slides). Ratio = pixman's time / ours; 1.0x is as fast.
#include "ce/display/surface.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "skin_ui/motion/flip_transition.h"
#include "skin_ui/motion/pop_transition.h"
#include "skin_ui/motion/scale_point.h"
#include "skin_ui/motion/scale_transition.h"
#include "skin_ui/motion/slide_transition.h"
#include "skin_ui/motion/zoom_transition.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/solid_fill_op.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int width = 480;
constexpr int height = 640;
// Far enough along that the new picture covers much of the screen.
constexpr double progress = 0.75;
constexpr Point zoom_point{100, 100};

void fill_noise(RenderSurface& surface, std::uint32_t seed) {
    surface.recreate({width, height});
    for (int y = 0; y < height; ++y) {
        std::uint16_t* row = surface.surface()->row(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525 + 1013904223;
            // The drawn mark set: never the transparent colour, as in a form's picture.
            row[x] = static_cast<std::uint16_t>(seed >> 16) | 0x0020;
        }
    }
}

pixman_image_t* pixman_image(const ce::Surface& surface) {
    return pixman_image_create_bits(PIXMAN_r5g6b5, surface.width(), surface.height(),
                                    reinterpret_cast<std::uint32_t*>(surface.pixels()),
                                    surface.pitch());
}

// The screen, and the pictures pixman draws from (the transitions own their own copies).
struct Screen {
    Screen() {
        fill_noise(target, 1);
        fill_noise(from, 2);
        fill_noise(to, 3);
        pixman_target = pixman_image(*target.surface());
        pixman_from = pixman_image(*from.surface());
        pixman_to = pixman_image(*to.surface());
        pixman_image_set_filter(pixman_to, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    RenderSurface target;
    RenderSurface from;
    RenderSurface to;
    pixman_image_t* pixman_target = nullptr;
    pixman_image_t* pixman_from = nullptr;
    pixman_image_t* pixman_to = nullptr;
};

Screen& screen() {
    static Screen made;
    return made;
}

std::unique_ptr<Transition> running(std::unique_ptr<Transition> transition) {
    RenderSurface from;
    RenderSurface to;
    fill_noise(from, 2);
    fill_noise(to, 3);
    transition->start(&from, -1, &to);
    transition->step((1.0 - progress) / (transition->speed() * 5.0));
    return transition;
}

// pixman: the "from" picture copied whole.
void pixman_copy_from(const Screen& s) {
    pixman_image_composite32(PIXMAN_OP_SRC, s.pixman_from, nullptr, s.pixman_target, 0, 0, 0, 0, 0,
                             0, width, height);
}

// pixman: the "to" picture scaled into the rectangle at position with size, nearest sampling,
// cut to the screen.
void pixman_scaled_to(const Screen& s, Point position, Point size) {
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(width) / size.x),
                                pixman_double_to_fixed(double(height) / size.y));
    pixman_image_set_transform(s.pixman_to, &scale);
    const int left = std::max(position.x, 0);
    const int top = std::max(position.y, 0);
    const int right = std::min(position.x + size.x, width);
    const int bottom = std::min(position.y + size.y, height);
    if (left < right && top < bottom) {
        pixman_image_composite32(PIXMAN_OP_SRC, s.pixman_to, nullptr, s.pixman_target,
                                 left - position.x, top - position.y, 0, 0, left, top, right - left,
                                 bottom - top);
    }
}

// The rectangle a transition's "to" picture is stretched into, as the transition computes it.
void centred(double factor, Point& position, Point& size) {
    size = scale_point({width, height}, factor);
    position = scale_point(Point{width, height} - size, 0.5);
}

// The bounds of what a flip draws at the bench's progress, found by drawing it once.
void flip_bounds(Point& position, Point& size) {
    auto flip = running(std::make_unique<FlipTransition>());
    RenderSurface canvas({width, height});
    canvas.fill({0, 0}, {width, height}, SolidFillOp(0xF81F));
    flip->draw(canvas, {0, 0});
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (canvas.surface()->row(y)[x] != 0xF81F) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    position = {left, top};
    size = {std::max(right - left, 0), std::max(bottom - top, 0)};
}

struct Figure {
    std::string kind;
    std::string ours;
    std::string baseline;
    // Pixels where the two frames differ. 0 for the slides shows that both did the same work; the
    // scaled kinds differ where pixman samples pixel centres and we sample pixel edges, and the
    // flip's card is no rectangle, so those counts say only that the frames were drawn.
    long differing = 0;
};

// The pixels in which two frames differ.
long count_differences(const RenderSurface& a, const RenderSurface& b) {
    long count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            count += a.surface()->row(y)[x] != b.surface()->row(y)[x];
        }
    }
    return count;
}

std::vector<Figure>& figures() {
    static std::vector<Figure> list;
    return list;
}

void register_all() {
    InterleavedRuns runs;
    Screen& s = screen();
    const auto add = [&](const std::string& kind, std::shared_ptr<Transition> transition,
                         std::function<void()> baseline) {
        const std::string ours = kind + " draw";
        const std::string theirs = kind + " pixman";
        // One frame of each, compared, before the timing.
        transition->draw(s.target, {0, 0});
        RenderSurface drawn({width, height});
        s.target.blit_to(drawn, {0, 0}, plain_copy());
        baseline();
        const long differing = count_differences(drawn, s.target);
        runs.add(ours, [&s, transition] { transition->draw(s.target, {0, 0}); });
        runs.add(theirs, std::move(baseline));
        figures().push_back({kind, ours, theirs, differing});
    };

    Point position;
    Point size;
    centred(progress * progress, position, size);
    add("scale", running(std::make_unique<ScaleTransition>()), [&s, position, size] {
        pixman_copy_from(s);
        pixman_scaled_to(s, position, size);
    });

    const double t = 1.5 * std::numbers::pi * progress;
    centred(1.0 - std::cos(t) / (t + 1.0), position, size);
    add("pop", running(std::make_unique<PopTransition>()), [&s, position, size] {
        pixman_copy_from(s);
        pixman_scaled_to(s, position, size);
    });

    {
        const double factor = progress * progress;
        const Point zoom_size = scale_point({width, height}, factor);
        const Point half = scale_point({width, height}, 0.5);
        const Point shift = scale_point(zoom_point - half, 1.0 - factor);
        const Point zoom_position = half + shift - scale_point(zoom_size, 0.5);
        add("zoom", running(std::make_unique<ZoomTransition>(zoom_point)),
            [&s, zoom_position, zoom_size] {
                pixman_copy_from(s);
                pixman_scaled_to(s, zoom_position, zoom_size);
            });
    }

    const char* sides[] = {"right", "bottom", "left", "top"};
    for (int side = 0; side < 4; ++side) {
        const double rest = 1.0 - progress;
        const bool across = side % 2 == 0;
        const int length = across ? width : height;
        const int k = static_cast<int>(rest * (side < 2 ? length : -length));
        const int from_k = side < 2 ? k - length : k + length;
        add(std::string("slide ") + sides[side],
            running(std::make_unique<SlideTransition>(static_cast<SlideTransition::Side>(side))),
            [&s, across, k, from_k] {
                // Two clipped blits: each picture's visible part.
                const auto blit = [&s, across](const RenderSurface& picture, int at) {
                    const int length = across ? width : height;
                    const int first = std::max(at, 0);
                    const int last = std::min(at + length, length);
                    if (first >= last) {
                        return;
                    }
                    const int source = first - at;
                    pixman_blt(reinterpret_cast<std::uint32_t*>(picture.surface()->pixels()),
                               reinterpret_cast<std::uint32_t*>(s.target.surface()->pixels()),
                               picture.surface()->pitch() / 4, s.target.surface()->pitch() / 4, 16,
                               16, across ? source : 0, across ? 0 : source, across ? first : 0,
                               across ? 0 : first, across ? last - first : width,
                               across ? height : last - first);
                };
                blit(s.from, from_k);
                blit(s.to, k);
            });
    }

    flip_bounds(position, size);
    add("flip", running(std::make_unique<FlipTransition>()),
        [&s, position, size] { pixman_scaled_to(s, position, size); });

    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("one transition frame at 480 x 640, progress %.2f; ratio = pixman time / our time"
                " (above 1.0x: faster)\n",
                progress);
    std::printf("%-14s %8s  %-16s %s\n", "transition", "ratio", "goal", "pixels differing");
    for (const Figure& f : figures()) {
        if (const std::optional<double> ratio = times.ratio(f.ours, f.baseline)) {
            std::printf("%-14s %7.2fx  >= 1.0x %-8s %ld\n", f.kind.c_str(), *ratio,
                        *ratio >= 1.0 ? "met" : "NOT MET", f.differing);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
