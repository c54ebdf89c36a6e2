// Frames of the home screen's icon page at 480 x 640, beside one full-frame copy (memcpy of
// 480 x 640 RGB565) in the same run: a full-screen wallpaper under two full pages of 15 icons
// (4 x 4 cells of 120 x 160), each icon a picture and a caption as the skins give them.
// - edit mode: every icon of the shown page jiggles, so the whole page is drawn afresh each frame;
// - scroll: the pages held halfway between page 0 and page 1, both drawn in part.
// Printed: each frame's cost in copies; each must stay at most 4.
#include "ce/display/memory_surface.h"
#include "interleaved_runs.h"
#include "ratio_reporter.h"
#include "shell/icons/applet_icon.h"
#include "shell/nodes/icon_page.h"
#include "skin_ui/node/element.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/picture/picture.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/surface_view.h"
#include "skin_ui/text/font_ref.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int width = 480;
constexpr int height = 640;
constexpr int columns = 4;
constexpr int rows = 4;
constexpr int per_page = 15;
constexpr int picture_size = 96;

class PictureNode final : public Node {
public:
    explicit PictureNode(Picture picture)
        : picture_(std::move(picture)) {}
    void draw(const SurfaceView& target, Point offset) override {
        picture_.draw(target, offset, size(), CopyRowOp());
    }

private:
    Picture picture_;
};

Picture gradient_picture(int picture_width, int picture_height, int seed) {
    auto surface = ce::create_memory_surface(picture_width, picture_height);
    for (int y = 0; y < picture_height; ++y) {
        for (int x = 0; x < picture_width; ++x) {
            surface->row(y)[x] =
                static_cast<std::uint16_t>((((y + seed) / 20 % 32) << 11) | ((x / 8) << 5) | 7);
        }
    }
    return Picture::from_surface(std::move(surface));
}

FontRef caption_font() {
    // 10 points at the screen's 192 dpi.
    static const FontRef font = make_font(FontDescription(u"DejaVu Sans", 10, 2));
    return font;
}

// An icon as the skins build one: a picture centred at the top of its cell and a caption below.
class BenchIcon final : public AppletIcon {
public:
    explicit BenchIcon(int index) {
        Node& face = add_child(
            std::make_unique<PictureNode>(gradient_picture(picture_size, picture_size, index)));
        face.set_anchors(Anchor::center, Anchor::min_side);
        face.set_border_min({0, 12});
        face.set_design_size({picture_size, picture_size});
        auto text = std::make_unique<TextNode>();
        text->set_font(caption_font());
        text->set_color(Color{255, 255, 255, 255});
        std::u16string caption = u"Applet ";
        for (char digit : std::to_string(index + 1)) {
            caption += static_cast<char16_t>(digit);
        }
        text->set_text(caption);
        text->set_anchors(Anchor::both_side, Anchor::min_side);
        text->set_border_min({0, 12 + picture_size + 4});
        add_child(std::move(text));
    }
    bool save(OutputStream& /*output*/, std::int32_t /*page*/) override { return true; }
    void set_edit_mode(bool /*on*/) override {}
    bool on_click(Node& /*button*/, const ButtonClick& /*click*/) override { return true; }
};

PointerEvent pen(int x, int y, bool pressed, std::uint32_t time) {
    PointerEvent event;
    event.x = x;
    event.y = y;
    event.pressed = pressed;
    event.time = time;
    return event;
}

// A form with the wallpaper and the page, drawn into a screen-sized surface.
struct Scene {
    Scene() {
        form.add_child(std::make_unique<PictureNode>(gradient_picture(width, height, 0)));
        page = static_cast<IconPage*>(&form.add_child(std::make_unique<IconPage>()));
        page->set_grid(columns, rows, per_page);
        for (int i = 0; i < 2 * per_page; ++i) {
            page->insert(i / per_page, i % per_page, std::make_unique<BenchIcon>(i));
        }
        form.set_horizontal(0, width);
        form.set_vertical(0, height);
        // The icons come to rest in their cells.
        for (int i = 0; i < 10; ++i) {
            form.tick(0.25);
        }
        std::memset(copy_source.get(), 0x5A, bytes);
    }

    void paint() { form.paint(view, {0, 0}); }

    // A long press on the empty last cell, then the release: edit mode.
    void enter_edit_mode() {
        const Point spare{width - 10, height - 10};
        page->pointer_button(pen(spare.x, spare.y, true, 1000));
        form.tick(0.6);
        page->pointer_button(pen(spare.x, spare.y, false, 1600));
    }
    void edit_frame() {
        form.tick(1.0 / 60);
        paint();
    }

    // The pages dragged halfway and held there.
    void hold_halfway() {
        page->pointer_button(pen(400, 600, true, 1000));
        page->pointer_move(pen(400 - width / 2, 600, false, 1100));
    }
    void scroll_frame() {
        form.tick(1.0 / 60);
        page->mark_redraw();
        paint();
    }

    static constexpr std::size_t bytes = static_cast<std::size_t>(width) * height * 2;
    Element form;
    IconPage* page = nullptr;
    std::unique_ptr<ce::MemorySurface> screen = ce::create_memory_surface(width, height);
    SurfaceView view{*screen};
    std::unique_ptr<std::uint8_t[]> copy_source = std::make_unique<std::uint8_t[]>(bytes);
    std::unique_ptr<std::uint8_t[]> copy_target = std::make_unique<std::uint8_t[]>(bytes);
};

void register_all(Scene& edit, Scene& scroll) {
    InterleavedRuns runs;
    runs.add("edit frame", [&edit] { edit.edit_frame(); });
    runs.add("scroll frame", [&scroll] { scroll.scroll_frame(); });
    runs.add("memcpy", [&edit] {
        std::memcpy(edit.copy_target.get(), edit.copy_source.get(), Scene::bytes);
        benchmark::DoNotOptimize(edit.copy_target.get());
    });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("frames of the icon page at 480 x 640 (a wallpaper and two full pages of 15 icons, "
                "each a picture and a caption), in full-frame copies\n");
    for (const char* name : {"edit frame", "scroll frame"}) {
        if (const std::optional<double> ratio = times.ratio("memcpy", name)) {
            const double copies = *ratio;
            std::printf("%-12s %8.2f copies  <= 4.00 %s\n", name, copies,
                        copies <= 4.0 ? "met" : "NOT MET");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("CE_DISPLAY", "headless", 0);
    setenv("CE_SCREEN", "480x640@192", 0);
    Scene edit;
    edit.enter_edit_mode();
    if (!edit.page->in_edit_mode()) {
        std::fprintf(stderr, "the long press did not enter edit mode\n");
        return 1;
    }
    Scene scroll;
    scroll.hold_halfway();
    if (scroll.page->scroll() != 0.5) {
        std::fprintf(stderr, "the drag did not hold the pages halfway\n");
        return 1;
    }
    return run_ratio_benchmarks(
        argc, argv, [&edit, &scroll] { register_all(edit, scroll); }, print_table);
}
