// One frame of a form composed by the Application at 480 x 640, beside one full-frame copy
// (memcpy of 480 x 640 RGB565) in the same run. The form is drawn afresh each frame, as it is when
// something on it changed: a full-screen background picture, and the further nodes a busy form
// carries as their types are added to build_form. Printed: the frame's cost in copies; it must
// stay at most 5.
#include "ce/display/memory_surface.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "skin_ui/app/application.h"
#include "skin_ui/node/element.h"
#include "skin_ui/picture/picture.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/render_surface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int width = 480;
constexpr int height = 640;

// The form's background: one picture stretched over the whole node.
class BackgroundNode final : public Node {
public:
    explicit BackgroundNode(Picture picture)
        : picture_(std::move(picture)) {}
    void draw(const SurfaceView& target, Point offset) override {
        picture_.draw(target, offset, size(), CopyRowOp());
    }

private:
    Picture picture_;
};

Picture gradient_picture() {
    auto surface = ce::create_memory_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->row(y)[x] = static_cast<std::uint16_t>(((y / 20) << 11) | ((x / 8) << 5) | 7);
        }
    }
    return Picture::from_surface(std::move(surface));
}

struct Scene {
    Scene()
        : application(u"FormFrameBench") {
        application.enter_direct_mode(0);
        build_form();
        application.push_form(&form, false, false);
        std::memset(copy_source.get(), 0x5A, bytes);
    }

    // The form's nodes. Buttons with text (20) and a list with 10 visible rows belong here too,
    // beside the background, once their node types exist.
    void build_form() {
        background = &form.add_child(std::make_unique<BackgroundNode>(gradient_picture()));
    }

    void frame() {
        background->mark_redraw();
        application.paint(screen);
    }

    static constexpr std::size_t bytes = static_cast<std::size_t>(width) * height * 2;
    Application application;
    Element form;
    Node* background = nullptr;
    RenderSurface screen{Point{width, height}};
    std::unique_ptr<std::uint8_t[]> copy_source = std::make_unique<std::uint8_t[]>(bytes);
    std::unique_ptr<std::uint8_t[]> copy_target = std::make_unique<std::uint8_t[]>(bytes);
};

void register_all(Scene& s) {
    InterleavedRuns runs;
    runs.add("form frame", [&s] { s.frame(); });
    runs.add("memcpy", [&s] {
        std::memcpy(s.copy_target.get(), s.copy_source.get(), Scene::bytes);
        benchmark::DoNotOptimize(s.copy_target.get());
    });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("a frame of a form at 480 x 640 (a full-screen picture), in full-frame copies\n");
    // The frame's time over the copy's.
    if (const std::optional<double> ratio = times.ratio("memcpy", "form frame")) {
        const double copies = *ratio;
        std::printf("form frame  %8.2f copies  <= 5.00 %s\n", copies,
                    copies <= 5.0 ? "met" : "NOT MET");
    }
}

} // namespace

int main(int argc, char** argv) {
    // A display without a screen at the phone's size, unless the caller chose otherwise.
    setenv("CE_DISPLAY", "headless", 0);
    setenv("CE_SCREEN", "480x640@192", 0);
    // Ends before the program's own statics, which its window and display use.
    Scene scene;
    return run_ratio_benchmarks(
        argc, argv, [&scene] { register_all(scene); }, print_table);
}
